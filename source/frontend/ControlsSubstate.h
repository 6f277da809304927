#pragma once
// The key-binding page of the options: the twelve bindable actions with their two keyboard keys each, and a
// row that restores the defaults. ACCEPT on a key waits up to five seconds for the new key. The page edits
// its own copy of the key table; BACK makes it the table in force, and the options menu saves it.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatSubstate.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class AttachedText;

class ControlsSubstate : public MusicBeatSubstate {
public:
    ControlsSubstate();
    const char* className() const override { return "ControlsSubstate"; }

    // Row and column, kept between visits.
    static int curSelected;
    static bool curAlt;
    static std::string defaultKey;
    // Seconds a rebinding waits for a key.
    static constexpr double BINDING_TIMEOUT = 5;

    std::vector<std::string> optionShit;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    // Two per bindable row, in row order: label k shows entry k of controlArray.
    std::vector<std::shared_ptr<AttachedText>> grpInputs;
    std::vector<int> controlArray;
    // The key-table index waiting for a new key; -1 when not waiting.
    int rebindingKey = -1;
    int nextAccept = 5;
    double bindingTime = 0;

    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void changeAlt();
    // The key-table index of the selected row and column; -1 on the reset row.
    int getSelectedKey() const;
    void reloadKeys();
    void addBindTexts(const std::shared_ptr<Alphabet>& row);
    // Headings and blank rows; the reset row only when checkDefaultKey is set.
    bool unselectableCheck(int num, bool checkDefaultKey = false) const;

private:
    void restyle();
};

void reflectControlsSubstate();
