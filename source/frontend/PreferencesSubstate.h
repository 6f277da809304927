#pragma once
// The preferences page of the options: fifteen rows (two headings, thirteen settings), each toggling a Bool
// with a checkbox or stepping a number with LEFT and RIGHT, and a description of the selected row. Values go
// into the preferences at once; the frame rate, the counter and the cache persistence also take effect at
// once. The options menu saves when the page closes.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatSubstate.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class AttachedText;
class CheckboxThingie;
class FlxText;

class PreferencesSubstate : public MusicBeatSubstate {
public:
    PreferencesSubstate();
    const char* className() const override { return "PreferencesSubstate"; }

    static std::vector<std::string> options;
    static std::vector<std::string> unselectableOptions;
    static std::vector<std::string> noCheckbox;
    // Set to the first selectable row each time a page is built.
    static int curSelected;

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<CheckboxThingie>> checkboxArray;
    std::vector<int> checkboxNumber;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    std::vector<int> textNumber;
    std::shared_ptr<FlxText> descText;
    // Frames during which ACCEPT is ignored, so the press that opened the page toggles nothing.
    int nextAccept = 5;
    // Seconds LEFT or RIGHT has been held on a number row.
    double holdTime = 0;

    void update(double elapsed) override;
    void changeSelection(int change = 0);
    // Shows the current preference values on the checkboxes and number texts.
    void reloadValues();
    // True for a heading.
    bool unselectableCheck(int num) const;

    // The description shown for a row's text; "" for a row without one.
    static std::string description(const std::string& row);
    // The current value of a checkbox row's preference; false for a row without one.
    static bool checkValue(const std::string& row);
    // Inverts a checkbox row's preference and applies what takes effect at once.
    static void toggle(const std::string& row);
};

void reflectPreferencesSubstate();
