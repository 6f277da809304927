#pragma once
// One chart note, or one piece of a held note's tail. The chart loader builds every note before play; each
// note then decides every frame whether it is inside its hit window, too late, or (for the opponent) due.
#include <memory>
#include <string>

#include "platform/display/FlxSprite.h"
#include "sprites/ColorSwap.h"

class Note : public FlxSprite {
public:
    static double swagWidth;
    static int32_t PURP_NOTE;
    static int32_t BLUE_NOTE;
    static int32_t GREEN_NOTE;
    static int32_t RED_NOTE;
    // Lane colour names, used to build animation names.
    static const char* colourName(int lane);

    Note(double strumTime, int32_t noteData, std::shared_ptr<Note> prevNote = nullptr,
         bool sustainNote = false, bool inEditor = false);
    ~Note() override;
    const char* className() const override { return "Note"; }

    double strumTime = 0;
    bool mustPress = false;
    int32_t noteData = 0;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    // Null stands for the note itself; the chain keeps a hit head readable for its tail's clipping.
    std::shared_ptr<Note> prevNote;
    double sustainLength = 0;
    bool isSustainNote = false;
    std::string eventName;
    std::string eventVal1;
    std::string eventVal2;
    std::shared_ptr<ColorSwap> colorSwap;
    bool inEditor = false;
    bool isPixel = false;

    // The note before this one, or this note when it is the first.
    Note& prev() { return prevNote ? *prevNote : *this; }
    std::shared_ptr<Note> prevOrSelf();

    int32_t noteType() const { return noteType_; }
    int32_t set_noteType(int32_t value);
    void reloadNote(const std::string& prefix = "", const std::string& suffix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();
    // The lane's colour shift from the player's preference.
    void applyLaneColour();

    void update(double elapsed) override;

private:
    int32_t noteType_ = 0;
};

using NotePtr = std::shared_ptr<Note>;

// The preference's colour shift of lane L on a colour-swap holder (notes, receptors and splashes).
void applyArrowHSV(ColorSwap& swap, int lane);
void clearColourShift(ColorSwap& swap);

void reflectNote();
