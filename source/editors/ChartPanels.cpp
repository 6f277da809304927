// The chart editor's five panels: each add*UI builds one tab's widgets (positions are relative to the tab's
// body), and getEvent turns the widgets' events into edits of the chart. Check boxes are told apart by their
// caption, steppers by name, input texts by identity; the drop-downs act through their callbacks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "editors/ChartingState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUI.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"

namespace {

using Strings = std::vector<std::string>;

// A whole number stays an Int, as the chart files write them.
Dynamic number(double v) {
    // Applied to stepper values before they enter the chart: 2.0 is stored as 2, 2.5 stays as it
    // is. NaN and numbers outside the int32 range also stay floating point.
    if (std::floor(v) == v && std::fabs(v) < 2147483647.0) return Dynamic(static_cast<int32_t>(v));
    return Dynamic(v);
}

// The handlers use this to tell what index 2 and 3 of the selection mean: sustain and type for a
// note, name and first value for an event. A null selection is neither kind, so nothing is written
// then.
bool isNoteEntry(const Dynamic& e) {
    return e.isArray() && !e.at(1).isNull() && e.at(1).asFloat() > -1;
}
bool isEventEntry(const Dynamic& e) {
    // A list without a lane counts as an event here.
    return e.isArray() && !isNoteEntry(e);
}

// A drop-down id is an index text; anything else counts as 0.
int indexOf(const std::string& id) {
    return parseInt(id).value_or(0);
}

// The lines of the character list. Without a readable list the drop-downs offer the song's own characters
// (and the default one), so the editor opens and shows what the chart names.
Strings characterList(const Dynamic& song) {
    Strings lines;
    try {
        lines = CoolUtil::coolTextFile(Paths::getPath("data/characterList.txt", "TEXT"));
    } catch (const std::exception& e) {
        trace("the character list cannot be read (", e.what(),
              "); the song's characters are offered instead");
        lines.clear();
    }
    // An empty file comes back as one empty line, which would otherwise show as a nameless
    // character.
    if (lines.size() == 1 && lines[0].empty()) {
        trace("the character list is empty; the song's characters are offered instead");
        lines.clear();
    }
    if (!lines.empty()) return lines;
    for (const char* member : {"player1", "player2", "player3"}) {
        std::string name = song.get(member).asString();
        // Skips empty names and repeats, so a chart that uses one character twice offers it once.
        if (!name.empty() && std::find(lines.begin(), lines.end(), name) == lines.end())
            lines.push_back(name);
    }
    // The result is never empty, so the drop-downs have at least one row.
    if (lines.empty()) lines.push_back(Character::DEFAULT_CHARACTER);
    return lines;
}

std::shared_ptr<FlxText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxText>(x, y, 0, text);
}

std::shared_ptr<FlxUI> makeTab(const std::shared_ptr<FlxUITabMenu>& box, const std::string& name) {
    auto tab = std::make_shared<FlxUI>(nullptr, box.get());
    tab->name = name;
    return tab;
}

void addTab(const std::shared_ptr<FlxUITabMenu>& box, const std::shared_ptr<FlxUI>& tab) {
    // Without a tab box the widgets are still created and stored in their members; they are just
    // not shown.
    if (box) box->addGroup(tab);
}

} // namespace

// Builds the song tab. Widgets whose positions derive from another's must be created after it,
// which sets the order here, while the order of the add calls further down decides what is drawn
// on top.
void ChartingState::addSongUI() {
    Strings characters = characterList(_song);

    UI_songTitle = std::make_shared<FlxUIInputText>(10, 10, 70, _song.get("song").asString(), 8);
    blockPressWhileTypingOn.push_back(UI_songTitle);

    auto check_voices = std::make_shared<FlxUICheckBox>(10, 25, "", "", "Has voice track", 100);
    check_voices->checked = _song.get("needsVoices").asBool();
    // The callback is stored in the check box itself. Capturing the shared pointer would make the
    // box own itself and never be freed; the plain pointer is valid whenever the box runs its
    // callback.
    FlxUICheckBox* voices = check_voices.get();
    check_voices->callback = [this, voices] {
        _song.set("needsVoices", voices->checked);
        trace("CHECKED!");
    };

    auto saveButton = std::make_shared<FlxButton>(110, 8, "Save", [this] { saveLevel(); });
    // Takes the audio name from the text field, in lower case, and leaves the chart's own song
    // name alone. The reload button for the chart uses the name stored in the chart instead.
    auto reloadSong = std::make_shared<FlxButton>(saveButton->x + 90, saveButton->y, "Reload Audio", [this] {
        currentSongName = StringTools::toLowerCase(UI_songTitle->text);
        loadSong();
    });
    auto reloadSongJson = std::make_shared<FlxButton>(reloadSong->x, saveButton->y + 30, "Reload JSON",
                                                      [this] { loadJson(_song.get("song").asString()); });
    auto loadAutosaveBtn = std::make_shared<FlxButton>(reloadSongJson->x, reloadSongJson->y + 30,
                                                       "Load Autosave", [this] { loadAutosave(); });
    auto loadEventJson = std::make_shared<FlxButton>(loadAutosaveBtn->x, loadAutosaveBtn->y + 30,
                                                     "Load Events", [this] { loadEvents(); });
    auto saveEventsBtn =
        std::make_shared<FlxButton>(110, loadEventJson->y, "Save Events", [this] { saveEvents(); });
    // Acts on the whole song, unlike the clear button of the section tab.
    auto clear_events =
        std::make_shared<FlxButton>(loadAutosaveBtn->x, 320, "Clear events", [this] { clearEvents(); });
    auto clear_notes = std::make_shared<FlxButton>(loadAutosaveBtn->x, clear_events->y + 20, "Clear notes",
                                                   [this] { clearNotes(); });

    // Steps by 1 between 1 and 339 with one decimal, so a tempo of zero cannot be entered.
    auto stepperBPM = std::make_shared<FlxUINumericStepper>(10, 70, 1, 1, 1, 339, 1);
    // Shows the tempo in force in the Conductor, which may come from a section's change instead of
    // the song's bpm field.
    stepperBPM->setValue(Conductor::bpm);
    // getEvent finds out which stepper changed by comparing this text. The names set on steppers
    // in this file have to match its branches exactly, or the change is ignored.
    stepperBPM->name = "song_bpm";
    auto stepperSpeed = std::make_shared<FlxUINumericStepper>(10, stepperBPM->y + 35, 0.1, 1, 0.1, 10, 1);
    stepperSpeed->setValue(_song.get("speed").asFloat());
    stepperSpeed->name = "song_speed";

    // One drop-down per song member; an id outside the list keeps the member rather than emptying it.
    auto characterDropDown = [this, &characters](double x, double y, const char* member) {
        // The callback runs long after this method has returned, so it takes its own copy of the
        // character list, although the surrounding lambda only borrows it. The member name can
        // stay a pointer because the callers pass string literals.
        auto d = std::make_shared<FlxUIDropDownMenuCustom>(
            x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true),
            [this, characters, member](const std::string& id) {
                int i = indexOf(id);
                if (i < 0 || static_cast<size_t>(i) >= characters.size()) return;
                // The chart stores the character's name, not its row, so saved charts do not
                // depend on the order of the list.
                _song.set(member, characters[static_cast<size_t>(i)]);
                updateHeads();
            });
        // The label comes from the chart, so opening the editor does not change a character the
        // list lacks.
        d->setSelectedLabel(_song.get(member).asString());
        blockPressWhileScrolling.push_back(d);
        return d;
    };
    // The three menus stand 40 pixels apart in the order player1, player3, player2, at y 150, 190
    // and 230.
    auto player1DropDown = characterDropDown(10, stepperSpeed->y + 45, "player1");
    auto player3DropDown = characterDropDown(player1DropDown->x, player1DropDown->y + 40, "player3");
    auto player2DropDown = characterDropDown(player1DropDown->x, player3DropDown->y + 40, "player2");

    noteSkinInputText = std::make_shared<FlxUIInputText>(player2DropDown->x, player2DropDown->y + 50, 150,
                                                         _song.get("arrowSkin").asString(), 8);
    blockPressWhileTypingOn.push_back(noteSkinInputText);
    noteSplashesInputText = std::make_shared<FlxUIInputText>(10, noteSkinInputText->y + 35, 150,
                                                             _song.get("splashSkin").asString(), 8);
    blockPressWhileTypingOn.push_back(noteSplashesInputText);

    auto reloadNotesButton = std::make_shared<FlxButton>(
        noteSplashesInputText->x + 5, noteSplashesInputText->y + 20, "Change Notes", [this] {
            // The note texture is stored only when the button is pressed, so a half-typed name is
            // not used. The splash texture differs: getEvent stores it at each change of the text.
            // The redraw creates new note sprites.
            _song.set("arrowSkin", noteSkinInputText->text);
            updateGrid();
        });

    // The tab gets the widgets in drawing order.
    auto tab = makeTab(UI_box, "Song");
    tab->add(UI_songTitle);
    tab->add(check_voices);
    tab->add(clear_events);
    tab->add(clear_notes);
    tab->add(saveButton);
    tab->add(saveEventsBtn);
    tab->add(reloadSong);
    tab->add(reloadSongJson);
    tab->add(loadAutosaveBtn);
    tab->add(loadEventJson);
    tab->add(stepperBPM);
    tab->add(stepperSpeed);
    tab->add(reloadNotesButton);
    tab->add(noteSkinInputText);
    tab->add(noteSplashesInputText);
    tab->add(label(stepperBPM->x, stepperBPM->y - 15, "Song BPM:"));
    tab->add(label(stepperSpeed->x, stepperSpeed->y - 15, "Song Speed:"));
    tab->add(label(player2DropDown->x, player2DropDown->y - 15, "Opponent:"));
    tab->add(label(player3DropDown->x, player3DropDown->y - 15, "Girlfriend:"));
    tab->add(label(player1DropDown->x, player1DropDown->y - 15, "Boyfriend:"));
    tab->add(label(noteSkinInputText->x, noteSkinInputText->y - 15, "Note Texture:"));
    tab->add(label(noteSplashesInputText->x, noteSplashesInputText->y - 15, "Note Splashes Texture:"));
    // Last, so that an open list covers the widgets below it.
    tab->add(player2DropDown);
    tab->add(player3DropDown);
    tab->add(player1DropDown);
    addTab(UI_box, tab);

    // The box stays fixed on the screen while the camera follows camPos along the grid.
    if (UI_box) UI_box->setScrollFactor(0, 0);
    if (FlxG::camera && camPos) FlxG::camera->follow(camPos);
}

// The start values come from the section that is current when the panel is built. The widgets that
// must be refreshed on a section change are kept in members; the buttons and the copy count are
// not.
void ChartingState::addSectionUI() {
    Dynamic sec = sectionAt(curSection);

    // Steps by 4 from 0 to 999 without decimals. Zero is allowed here, and setupNoteData draws
    // such a section as sixteen steps.
    stepperLength = std::make_shared<FlxUINumericStepper>(10, 10, 4, 0, 0, 999, 0);
    stepperLength->setValue(sec.get("lengthInSteps").asFloat());
    stepperLength->name = "section_length";

    // getEvent compares the caption, not the name set below, so rewording the caption without
    // changing that comparison would disconnect the box. The same holds for the two boxes after
    // it.
    check_mustHitSection = std::make_shared<FlxUICheckBox>(10, 30, "", "", "Must hit section", 100);
    check_mustHitSection->name = "check_mustHit";
    check_mustHitSection->checked = sec.get("mustHitSection").asBool();
    check_altAnim = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Alt Animation", 100);
    check_altAnim->checked = sec.get("altAnim").asBool();
    check_altAnim->name = "check_altAnim";
    check_changeBPM = std::make_shared<FlxUICheckBox>(10, 90, "", "", "Change BPM", 100);
    check_changeBPM->checked = sec.get("changeBPM").asBool();
    check_changeBPM->name = "check_changeBPM";

    stepperSectionBPM = std::make_shared<FlxUINumericStepper>(10, 110, 1, Conductor::bpm, 0, 999, 1);
    // A section that does not change the tempo shows the tempo in force, because its stored bpm
    // has no effect.
    stepperSectionBPM->setValue(check_changeBPM->checked ? sec.get("bpm").asFloat() : Conductor::bpm);
    stepperSectionBPM->name = "section_bpm";

    auto copyButton = std::make_shared<FlxButton>(10, 150, "Copy Section", [this] { copySection(); });
    auto pasteButton = std::make_shared<FlxButton>(10, 180, "Paste Section", [this] { pasteSection(); });
    auto clearSectionButton = std::make_shared<FlxButton>(10, 210, "Clear", [this] { clearSection(); });
    auto swapSectionButton = std::make_shared<FlxButton>(10, 240, "Swap section", [this] { swapSection(); });

    // How many sections back to copy from: 1 takes the previous section and 2 the one before that.
    // Negative values reach forward to later sections.
    auto stepperCopy = std::make_shared<FlxUINumericStepper>(110, 276, 1, 1, -999, 999, 0);
    // The stepper is not a member, so the button keeps a plain pointer to it. Both are added to
    // the same tab below, which keeps the stepper alive with the button.
    FlxUINumericStepper* copyCount = stepperCopy.get();
    auto copyLastButton = std::make_shared<FlxButton>(
        10, 270, "Copy last section", [this, copyCount] { copyLastSection(stdInt(copyCount->value())); });
    copyLastButton->resize(80, 30);

    auto tab = makeTab(UI_box, "Section");
    tab->add(stepperLength);
    tab->add(stepperSectionBPM);
    tab->add(check_mustHitSection);
    tab->add(check_altAnim);
    tab->add(check_changeBPM);
    tab->add(copyButton);
    tab->add(pasteButton);
    tab->add(clearSectionButton);
    tab->add(swapSectionButton);
    tab->add(stepperCopy);
    tab->add(copyLastButton);
    addTab(UI_box, tab);
}

// Builds the note tab. The sustain stepper moves by half a step and ends at 32 steps: with steps
// of 100 ms that is 50 ms at a time, up to 3200.
void ChartingState::addNoteUI() {
    // The range follows the tempo in force when the editor opened; later tempo changes keep it.
    stepperSusLength = std::make_shared<FlxUINumericStepper>(10, 25, Conductor::stepCrochet * 0.5, 0, 0,
                                                             Conductor::stepCrochet * 32, 0);
    stepperSusLength->setValue(0);
    // Matched in getEvent, which writes the value into the selected note, or sets the stepper back
    // to 0 when no note is selected.
    stepperSusLength->name = "note_susLength";

    strumTimeInputText = std::make_shared<FlxUIInputText>(10, 65, 180, "0");
    blockPressWhileTypingOn.push_back(strumTimeInputText);

    noteTypeDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 105, FlxUIDropDownMenuCustom::makeStrIdLabelArray(noteTypeList, true),
        [this](const std::string& id) {
            // Kept even when nothing is selected, because addNoteAt gives this type to the notes
            // placed next.
            currentType = indexOf(id);
            // Index 3 holds the type of a note but the first value of an event, so a selected
            // event must not be written to.
            if (isNoteEntry(curSelectedNote)) {
                curSelectedNote.setAt(3, currentType);
                updateGrid();
            }
        });
    blockPressWhileScrolling.push_back(noteTypeDropDown);

    auto tab = makeTab(UI_box, "Note");
    tab->add(strumTimeInputText);
    tab->add(label(10, 10, "Sustain length:"));
    tab->add(label(10, 50, "Strum time (in miliseconds):"));
    tab->add(label(10, 90, "Note type:"));
    tab->add(stepperSusLength);
    tab->add(noteTypeDropDown);
    addTab(UI_box, tab);
}

void ChartingState::addEventsUI() {
    // The names keep the row order of eventStuff, so a drop-down id can be used as a row number
    // here and in addNoteAt.
    Strings names;
    for (auto& row : eventStuff)
        names.push_back(row[0]);

    descText = std::make_shared<FlxText>(20, 200, 0, eventStuff.empty() ? "" : eventStuff[0][0]);

    eventDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true), [this](const std::string& id) {
            int i = indexOf(id);
            // An id that is no number has already become 0; a row outside the table is ignored,
            // leaving both the description and the selected event as they were.
            if (i < 0 || static_cast<size_t>(i) >= eventStuff.size()) return;
            descText->setText(eventStuff[static_cast<size_t>(i)][1]);
            if (isEventEntry(curSelectedNote)) {
                // Index 2 is the name of an event but the sustain of a note, hence the check
                // before it. The redraw brings the label beside the arrow up to date.
                curSelectedNote.setAt(2, eventStuff[static_cast<size_t>(i)][0]);
                updateGrid();
            }
        });
    blockPressWhileScrolling.push_back(eventDropDown);

    // The two value fields serve two purposes: addNoteAt copies their texts into a new event, and
    // getEvent writes changes into the selected one.
    value1InputText = std::make_shared<FlxUIInputText>(20, 110, 100, "");
    blockPressWhileTypingOn.push_back(value1InputText);
    value2InputText = std::make_shared<FlxUIInputText>(20, 150, 100, "");
    blockPressWhileTypingOn.push_back(value2InputText);

    auto tab = makeTab(UI_box, "Events");
    tab->add(label(20, 30, "Event:"));
    tab->add(label(20, 90, "Value 1:"));
    tab->add(label(20, 130, "Value 2:"));
    tab->add(descText);
    tab->add(value1InputText);
    tab->add(value2InputText);
    // Added last for the same reason as the menus of the song tab: its open list must cover the
    // fields below.
    tab->add(eventDropDown);
    addTab(UI_box, tab);
}

void ChartingState::addChartingUI() {
    metronome = std::make_shared<FlxUICheckBox>(15, 15, "", "", "Metronome Enabled", 100);
    // Starts at the song's tempo but is a separate setting; changing it does not touch the chart.
    // It has no name and getEvent has no branch for it.
    metronomeStepper =
        std::make_shared<FlxUINumericStepper>(15, 55, 5, _song.get("bpm").asFloat(), 1, 1500, 1);
    metronomeOffsetStepper = std::make_shared<FlxUINumericStepper>(metronomeStepper->x + 100,
                                                                   metronomeStepper->y, 25, 0, 0, 1000, 1);

    auto& music = FlxG::sound.music;
    // Both volume steppers run from 0 to 1 in tenths. They show the volume of the track, or 1 when
    // there is no such track.
    instVolume =
        std::make_shared<FlxUINumericStepper>(metronomeStepper->x, metronomeStepper->y + 50, 0.1, 1, 0, 1, 1);
    instVolume->setValue(music ? music->volume : 1);
    instVolume->name = "inst_volume";
    voicesVolume = std::make_shared<FlxUINumericStepper>(instVolume->x + 100, instVolume->y, 0.1, 1, 0, 1, 1);
    voicesVolume->setValue(vocals ? vocals->volume : 1);
    voicesVolume->name = "voices_volume";

    check_mute_inst = std::make_shared<FlxUICheckBox>(10, 240, "", "", "Mute Instrumental (in editor)", 100);
    check_mute_inst->checked = false;
    check_mute_inst->callback = [this] {
        // Writes the volume directly: 0 when ticked, 1 when cleared. The music is looked up at
        // each click, because it may have been replaced or removed since the panel was built.
        if (FlxG::sound.music) FlxG::sound.music->volume = check_mute_inst->checked ? 0 : 1;
    };
    auto check_mute_vocals = std::make_shared<FlxUICheckBox>(check_mute_inst->x, check_mute_inst->y + 30, "",
                                                             "", "Mute Vocals (in editor)", 100);
    // This box is a local, unlike the one for the instrumental, so its callback needs a pointer to
    // it. A plain one avoids the box owning itself.
    FlxUICheckBox* muteVocals = check_mute_vocals.get();
    check_mute_vocals->callback = [this, muteVocals] {
        if (vocals) vocals->volume = muteVocals->checked ? 0 : 1;
    };
    playSoundBf = std::make_shared<FlxUICheckBox>(10, check_mute_vocals->y + 30, "", "",
                                                  "Play Sound (Boyfriend notes)", 100);
    playSoundDad =
        std::make_shared<FlxUICheckBox>(10, playSoundBf->y + 30, "", "", "Play Sound (Opponent notes)", 100);

    auto tab = makeTab(UI_box, "Charting");
    tab->add(metronome);
    tab->add(label(metronomeStepper->x, metronomeStepper->y - 15, "BPM:"));
    tab->add(label(metronomeOffsetStepper->x, metronomeOffsetStepper->y - 15, "Offset (ms):"));
    tab->add(label(instVolume->x, instVolume->y - 15, "Inst Volume"));
    tab->add(label(voicesVolume->x, voicesVolume->y - 15, "Voices Volume"));
    tab->add(metronomeStepper);
    tab->add(metronomeOffsetStepper);
    tab->add(instVolume);
    tab->add(voicesVolume);
    tab->add(check_mute_inst);
    tab->add(check_mute_vocals);
    tab->add(playSoundBf);
    tab->add(playSoundDad);
    addTab(UI_box, tab);
}

// Sorts by the kind of event first, then by the widget. An event of another kind, or from a widget
// not named here, changes nothing. Values go straight into the chart, and the grid is redrawn
// where the change affects what it shows.
void ChartingState::getEvent(const std::string& id, FlxBasic* sender, const Dynamic&,
                             const std::vector<Dynamic>&) {
    // Fetched anew for each event, so the edit goes to the section that is current now, not to the
    // one the panel was built with.
    Dynamic sec = sectionAt(curSection);
    if (id == FlxUICheckBox::CLICK_EVENT) {
        auto* check = dynamic_cast<FlxUICheckBox*>(sender);
        // The cast gives null for a null sender as well as for another type of widget, so one test
        // covers both. The label is needed for the caption.
        if (!check || !check->getLabel()) return;
        const std::string& caption = check->getLabel()->text;
        if (caption == "Alt Animation") {
            sec.set("altAnim", check->checked);
        } else if (caption == "Change BPM") {
            // sectionTempo reads this flag, so the section's bpm counts from the next time the
            // tempo is worked out.
            sec.set("changeBPM", check->checked);
        } else if (caption == "Must hit section") {
            sec.set("mustHitSection", check->checked);
            // The flag decides which side the lanes belong to. The redraw recomputes mustPress,
            // which findEntry needs to be right, and the offset of the next section's notes.
            updateGrid();
            updateHeads();
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto* stepper = dynamic_cast<FlxUINumericStepper*>(sender);
        if (!stepper) return;
        const std::string& name = stepper->name;
        double value = stepper->value();
        if (name == "section_length") {
            sec.set("lengthInSteps", stdInt(value));
            // setupNoteData wraps times by this length, so notes may move.
            updateGrid();
        } else if (name == "song_speed") {
            _song.set("speed", number(value));
        } else if (name == "song_bpm") {
            // The song's own tempo follows on the next frame, from tempBpm.
            tempBpm = value;
            Conductor::mapBPMChanges(_song);
            Conductor::changeBPM(value);
        } else if (name == "note_susLength") {
            // Without this check a selected event would have its name at index 2 replaced by a
            // number.
            if (isNoteEntry(curSelectedNote)) {
                curSelectedNote.setAt(2, number(value));
                updateGrid();
            } else {
                // Shows that no sustain was set, instead of leaving a value that belongs to no
                // note.
                stepper->setValue(0);
            }
        } else if (name == "section_bpm") {
            // Stored even while the section does not change the tempo; it takes effect only with
            // changeBPM set. The redraw applies the tempo again before it places notes.
            sec.set("bpm", number(value));
            updateGrid();
        } else if (name == "inst_volume") {
            if (FlxG::sound.music) FlxG::sound.music->volume = value;
        } else if (name == "voices_volume") {
            if (vocals) vocals->volume = value;
        }
    } else if (id == FlxUIInputText::CHANGE_EVENT) {
        // An input field that has not been built yet is a null pointer, and a null sender would
        // compare equal to it and lead to its text being read.
        if (!sender) return;
        if (sender == noteSplashesInputText.get()) {
            // No redraw follows, since updateGrid does not read the splash texture.
            _song.set("splashSkin", noteSplashesInputText->text);
        } else if (isEventEntry(curSelectedNote) && sender == value1InputText.get()) {
            // Index 3 is the event's first value and index 4, written in the next branch, the
            // second. With a note selected, typing here only prepares the values for the next
            // event placed.
            curSelectedNote.setAt(3, value1InputText->text);
            updateGrid();
        } else if (isEventEntry(curSelectedNote) && sender == value2InputText.get()) {
            curSelectedNote.setAt(4, value2InputText->text);
            // Redrawn at each change, so the label beside the event follows the typing.
            updateGrid();
        } else if (curSelectedNote.isArray() && sender == strumTimeInputText.get()) {
            double time = parseFloat(strumTimeInputText->text);
            // A text that yields no finite number is stored as 0. A whole number becomes an Int,
            // so 1600 is stored as 1600 while 1600.5 keeps its fraction.
            curSelectedNote.setAt(0, number(std::isfinite(time) ? time : 0));
            // The entry stays in the list of its section even if the new time lies outside it;
            // setupNoteData then wraps it into view.
            updateGrid();
        }
    }
}
