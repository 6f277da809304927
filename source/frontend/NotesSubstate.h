#pragma once
// The note-colour page of the options: each lane's note through its own colour shift, with hue, saturation
// and brightness numbers. ACCEPT edits the selected number with LEFT and RIGHT (a step per press, a steady
// run once held); every change goes into the preferences at once. The options menu saves when it closes.
#include <memory>
#include <vector>

#include "core/MusicBeatSubstate.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class ColorSwap;
class FlxSprite;

class NotesSubstate : public MusicBeatSubstate {
public:
    NotesSubstate();
    const char* className() const override { return "NotesSubstate"; }

    // Lane (left, down, up, right) and value (hue, saturation, brightness), kept between visits.
    static int curSelected;
    static int typeSelected;

    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpNotes;
    // Lane i, value j is member 3i + j.
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpNumbers;
    std::vector<std::shared_ptr<ColorSwap>> shaderArray;
    // The edited value before rounding: it holds the fraction while a held key runs it.
    double curValue = 0;
    double holdTime = 0;
    std::shared_ptr<Alphabet> hsvText;
    int nextAccept = 5;
    int posX = 250;
    bool changingNote = false;
    std::vector<double> hsvTextOffsets = {240, 90};

    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void changeType(int change = 0);
    // Adds change to the edited value, clamps it to its range, and stores and shows the rounded value.
    void updateValue(double change = 0);
    void resetValue(int selected, int type);

    // The largest magnitude of each value: hue in degrees, saturation and brightness in hundredths.
    static int maxValue(int type) { return type == 0 ? 180 : 100; }

private:
    void restyleNumbers();
    // The colour shift of one lane from a stored value of one type.
    void applyShift(int lane, int type, int value);
};

void reflectNotesSubstate();
