// Copying the model into the panels' widgets: the current section, the selected entry and the side icons.
// Values set here raise no widget events. Widgets that do not exist yet are skipped.
#include <filesystem>

#include "editors/ChartingState.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/Numbers.h"
#include "platform/util/SafePath.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

// Ends in updateHeads because mustHitSection also decides which character's icon stands on which
// side, so the check box and the icons have to be refreshed together.
void ChartingState::updateSectionUI() {
    Dynamic sec = sectionAt(curSection);
    if (stepperLength) stepperLength->setValue(sec.get("lengthInSteps").asFloat());
    if (check_mustHitSection) check_mustHitSection->checked = sec.get("mustHitSection").asBool();
    if (check_altAnim) check_altAnim->checked = sec.get("altAnim").asBool();
    if (check_changeBPM) check_changeBPM->checked = sec.get("changeBPM").asBool();
    if (stepperSectionBPM) stepperSectionBPM->setValue(sec.get("bpm").asFloat());
    updateHeads();
}

void ChartingState::updateNoteUI() {
    const Dynamic& e = curSelectedNote;
    if (e.isNull()) return;
    // An entry is an array whose slot 1 is the lane: [1200, 3, 0] is a note in lane 3, while a
    // null or negative lane marks an event, whose slots 2 to 4 hold its name and two values.
    bool isNote = !e.at(1).isNull() && e.at(1).asFloat() > -1;
    if (isNote) {
        if (stepperSusLength) stepperSusLength->setValue(e.at(2).isNull() ? 0 : e.at(2).asFloat());
        double type = e.at(3).asFloat();
        // The range is tested before the cast because a negative double has no valid size_t. With
        // five types, 0 to 4 are shown; a null or out-of-range type leaves the list as it was.
        if (noteTypeDropDown && !e.at(3).isNull() && type > -1 &&
            type < static_cast<double>(noteTypeList.size()))
            noteTypeDropDown->setSelectedLabel(noteTypeList[static_cast<size_t>(stdInt(type))]);
    } else {
        if (eventDropDown) {
            // The label has to be set first: the id read back on the next line is then that
            // event's index in eventStuff. Index 0 leaves the description text unchanged.
            eventDropDown->setSelectedLabel(e.at(2).toString());
            auto i = parseInt(eventDropDown->selectedId());
            if (descText && i && *i > 0 && static_cast<size_t>(*i) < eventStuff.size())
                descText->setText(eventStuff[static_cast<size_t>(*i)][1]);
        }
        if (value1InputText) value1InputText->text = e.at(3).toString();
        if (value2InputText) value2InputText->text = e.at(4).toString();
    }
    if (strumTimeInputText) strumTimeInputText->text = e.at(0).toString();
}

void ChartingState::updateHeads() {
    if (!leftIcon || !rightIcon) return;
    // Each character's file is read once while the editor is open, not at every section turn.
    auto iconOf = [this](const std::string& character) -> const std::string& {
        // The returned reference points into headIcons_, and p1 is still in use when p2's lookup
        // may insert. The container must therefore keep its elements in place on insertion.
        auto it = headIcons_.find(character);
        if (it == headIcons_.end())
            it = headIcons_.emplace(character, loadHealthIconFromCharacter(character)).first;
        return it->second;
    };
    const std::string& p1 = iconOf(_song.get("player1").asString());
    const std::string& p2 = iconOf(_song.get("player2").asString());
    bool mustHit = sectionAt(curSection).get("mustHitSection").asBool();
    // The left side shows the character whose section it is: player1 when mustHitSection is set,
    // otherwise player2.
    leftIcon->changeIcon(mustHit ? p1 : p2);
    rightIcon->changeIcon(mustHit ? p2 : p1);
}

std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) {
    // Character names come from the chart: they must stay inside the character folders.
    std::string path;
    // The mods folder is tried first, so a mod's character file wins over the built-in one of the
    // same name.
    for (const char* root : {"mods/characters", "assets/characters"}) {
        SafePath p(root, character, ".json");
        std::error_code ec;
        if (p && std::filesystem::is_regular_file(p.path(), ec)) {
            path = p.path();
            break;
        }
    }
    if (path.empty()) path = "assets/characters/" + Character::DEFAULT_CHARACTER + ".json";
    // A file that can't be read or parsed yields "face" instead of ending the editor; a file
    // without a healthicon field gives the same result without a trace.
    try {
        Dynamic icon = Json::parse(File::getContent(path)).get("healthicon");
        return icon.isNull() ? "face" : icon.asString();
    } catch (const std::exception& e) {
        trace("character file ", path, " not read (", e.what(), "); its icon shows as face");
        return "face";
    }
}
