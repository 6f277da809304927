/*
 * Lists the bindable actions with two key labels each and edits a private copy of the key table.
 * Three numberings have to stay in step: binding r in ClientPrefs::keyBinds owns entries 2r and
 * 2r+1 of controlArray, and the labels in grpInputs sit at the same indices. update() is either
 * waiting for a key, while rebindingKey is 0 or more, or handling menu input, never both in one
 * call. A changed key table is shown by rebuilding every label through reloadKeys().
 */
#include "frontend/ControlsSubstate.h"

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/InputFormatter.h"
#include "core/Paths.h"
#include "frontend/MenuSelection.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedText.h"

// Row 0 is the NOTES heading, so the first selectable row is 1.
int ControlsSubstate::curSelected = 1;
bool ControlsSubstate::curAlt = false;
std::string ControlsSubstate::defaultKey = "Reset to Default Keys";

ControlsSubstate::ControlsSubstate() {
    const auto& binds = ClientPrefs::keyBinds;
    // With fewer than twelve bindings the surplus rows get empty text, like the spacers.
    auto label = [&](size_t i) { return i < binds.size() ? binds[i].label : std::string(); };
    // Eighteen rows: headings at 0 and 6, spacers at 5, 11 and 16, the reset row at 17. The labels
    // appear in keyBinds order, which is what lets addBindTexts() number the keys by counting.
    optionShit = {"NOTES",  label(0), label(1),  label(2),  label(3), "",
                  "UI",     label(4), label(5),  label(6),  label(7), "",
                  label(8), label(9), label(10), label(11), "",       defaultKey};

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    // Has to be filled before the loop below, because addBindTexts() reads the key names from it.
    controlArray = ClientPrefs::lastControls;

    for (size_t i = 0; i < optionShit.size(); ++i) {
        int index = static_cast<int>(i);
        bool centred = unselectableCheck(index, true);
        // Passing true above makes the reset row count as centred, so it is named here again to be
        // bold like the action rows; headings stay in the plain font.
        bool bold = !centred || optionShit[i] == defaultKey;
        auto row = std::make_shared<Alphabet>(0, 10.0 * index, optionShit[i], bold, false);
        row->isMenuItem = true;
        if (centred) {
            row->screenCenter(FlxAxes::X);
            row->forceX = row->x;
            row->yAdd = -55;
        } else {
            row->forceX = 200;
        }
        row->yMult = 60;
        row->targetY = index;
        grpOptions->add(row);
        if (!centred) addBindTexts(row);
    }
    changeSelection(0);
}

// Decides by text, not by position: a row is selectable when its text equals a binding's label.
// Numbers outside the list count as unselectable.
bool ControlsSubstate::unselectableCheck(int num, bool checkDefaultKey) const {
    if (num < 0 || num >= static_cast<int>(optionShit.size())) return true;
    const std::string& text = optionShit[static_cast<size_t>(num)];
    if (text == defaultKey) return checkDefaultKey;
    for (const auto& bind : ClientPrefs::keyBinds)
        if (bind.label == text) return false;
    return true;
}

void ControlsSubstate::addBindTexts(const std::shared_ptr<Alphabet>& row) {
    // Taken before the loop, since each push grows grpInputs. For the third action row n is 4, so
    // its labels show entries 4 and 5. This works only if rows are added top to bottom, starting
    // from an empty list.
    size_t n = grpInputs.size();
    auto keyAt = [this](size_t i) { return i < controlArray.size() ? controlArray[i] : -1; };
    for (int alt = 0; alt < 2; ++alt) {
        double offsetX = alt ? 650 : 400;
        auto text = std::make_shared<AttachedText>(
            InputFormatter::getKeyName(keyAt(n + static_cast<size_t>(alt))), offsetX, -55);
        text->setPosition(row->x + offsetX, row->y - 55);
        text->sprTracker = row;
        text->isAlt = alt == 1;
        grpInputs.push_back(text);
        add(text);
    }
}

void ControlsSubstate::changeSelection(int change) {
    int n = static_cast<int>(optionShit.size());
    curSelected = stepSelection(curSelected, change, n, [this](int row) { return unselectableCheck(row); });
    restyle();
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

void ControlsSubstate::restyle() {
    // Dims every label first, so only the one at the selected row and column is lit again below.
    for (auto& text : grpInputs)
        text->setAlpha(0.6);
    for (int i = 0; i < grpOptions->length(); ++i) {
        auto& row = grpOptions->members[static_cast<size_t>(i)];
        row->targetY = i - curSelected;
        // Headings and spacers keep the alpha they have; their targetY is still updated so they
        // scroll with the rest.
        if (unselectableCheck(i)) continue;
        row->setAlpha(row->targetY == 0 ? 1 : 0.6);
        if (row->targetY != 0) continue;
        for (auto& text : grpInputs)
            if (text->sprTracker.lock() == row && text->isAlt == curAlt) text->setAlpha(1);
    }
}

// Only the selected row's two labels can change here, so the others are left alone.
void ControlsSubstate::changeAlt() {
    curAlt = !curAlt;
    auto selected = grpOptions->members[static_cast<size_t>(curSelected)];
    for (auto& text : grpInputs)
        if (text->sprTracker.lock() == selected) text->setAlpha(text->isAlt == curAlt ? 1 : 0.6);
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

// The first UI action is binding 4: its keys are entry 8 in the first column and 9 in the second.
int ControlsSubstate::getSelectedKey() const {
    const std::string& text = optionShit[static_cast<size_t>(curSelected)];
    const auto& binds = ClientPrefs::keyBinds;
    for (size_t r = 0; r < binds.size(); ++r)
        if (binds[r].label == text) return static_cast<int>(2 * r) + (curAlt ? 1 : 0);
    return -1;
}

// Replaces all labels rather than editing them. The list must be empty before the second loop, as
// addBindTexts() derives the key index from its size. A label hidden during the wait is replaced
// by a visible one, and restyle() brings back the highlight.
void ControlsSubstate::reloadKeys() {
    while (!grpInputs.empty()) {
        auto text = grpInputs.front();
        grpInputs.erase(grpInputs.begin());
        remove(text, true);
        text->destroy();
    }
    for (int i = 0; i < static_cast<int>(optionShit.size()); ++i)
        if (!unselectableCheck(i, true)) addBindTexts(grpOptions->members[static_cast<size_t>(i)]);
    restyle();
}

void ControlsSubstate::update(double elapsed) {
    auto c = controls();
    // While waiting, menu input is not read, so an arrow key or the BACK key can itself be bound.
    if (rebindingKey >= 0) {
        int key = FlxG::keys.firstJustPressed();
        if (key > -1 && rebindingKey < static_cast<int>(controlArray.size())) {
            controlArray[static_cast<size_t>(rebindingKey)] = key;
            // The two keys of an action are an even entry and the odd one after it: 6 pairs with
            // 7, and 7 with 6.
            int opposite = rebindingKey % 2 == 0 ? rebindingKey + 1 : rebindingKey - 1;
            trace("Rebinded key with ID: ", rebindingKey, ", Opposite is: ", opposite);
            // An action never holds the same key twice: the other key gives way.
            if (opposite < static_cast<int>(controlArray.size()) &&
                controlArray[static_cast<size_t>(opposite)] == key)
                controlArray[static_cast<size_t>(opposite)] = -1;
            reloadKeys();
            FlxG::sound.play(Paths::sound("confirmMenu"));
            rebindingKey = -1;
        } else {
            bindingTime += elapsed;
            // No key in time: the old label is shown again and the table stays as it was.
            if (bindingTime > BINDING_TIMEOUT) {
                if (rebindingKey < static_cast<int>(grpInputs.size()))
                    grpInputs[static_cast<size_t>(rebindingKey)]->visible = true;
                FlxG::sound.play(Paths::sound("scrollMenu"));
                rebindingKey = -1;
                bindingTime = 0;
            }
        }
    } else if (c) {
        if (c->UI_UP_P()) changeSelection(-1);
        if (c->UI_DOWN_P()) changeSelection(1);
        if (c->UI_LEFT_P() || c->UI_RIGHT_P()) changeAlt();
        if (c->BACK()) {
            ClientPrefs::reloadControls(controlArray);
            grpOptions->forEachAlive([](const std::shared_ptr<Alphabet>& row) { row->setAlpha(0); });
            for (auto& text : grpInputs)
                text->setAlpha(0);
            close();
            FlxG::sound.play(Paths::sound("cancelMenu"));
            // The page is closed and saved: nothing more may start on it.
            return;
        }
        // nextAccept falls by one per update from 5, so ACCEPT is ignored during the first five
        // updates. A press still held over from opening the page cannot start a rebinding.
        if (c->ACCEPT() && nextAccept <= 0) {
            if (optionShit[static_cast<size_t>(curSelected)] == defaultKey) {
                // Only the page's copy is reset; the keys in force change on BACK.
                controlArray = ClientPrefs::defaultKeys;
                reloadKeys();
                changeSelection(0);
                FlxG::sound.play(Paths::sound("confirmMenu"));
            } else {
                // Restarted here because a successful rebinding leaves the elapsed time standing.
                bindingTime = 0;
                rebindingKey = getSelectedKey();
                if (rebindingKey > -1 && rebindingKey < static_cast<int>(grpInputs.size())) {
                    grpInputs[static_cast<size_t>(rebindingKey)]->visible = false;
                    FlxG::sound.play(Paths::sound("scrollMenu"));
                } else {
                    // An index with no label must not remain set, or the next update would start
                    // waiting for a key.
                    rebindingKey = -1;
                    FlxG::sound.play(Paths::sound("cancelMenu"));
                }
            }
        }
    }

    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void reflectControlsSubstate() {
    REFLECT_CLASS(ControlsSubstate, "ControlsSubstate", MusicBeatSubstate)
        .staticField("curSelected", &ControlsSubstate::curSelected)
        .staticField("curAlt", &ControlsSubstate::curAlt)
        .staticField("defaultKey", &ControlsSubstate::defaultKey)
        .field("optionShit", &ControlsSubstate::optionShit)
        .field("grpOptions", &ControlsSubstate::grpOptions)
        .field("grpInputs", &ControlsSubstate::grpInputs)
        .field("controlArray", &ControlsSubstate::controlArray)
        .field("rebindingKey", &ControlsSubstate::rebindingKey)
        .field("nextAccept", &ControlsSubstate::nextAccept)
        .field("bindingTime", &ControlsSubstate::bindingTime)
        .method("changeSelection", &ControlsSubstate::changeSelection)
        .method("changeAlt", &ControlsSubstate::changeAlt)
        .method("getSelectedKey", &ControlsSubstate::getSelectedKey)
        .method("reloadKeys", &ControlsSubstate::reloadKeys);
}
