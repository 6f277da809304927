#pragma once
// Text drawn with glyph sprites cut from the "alphabet" sheet, bold or normal. Built at once (one row) or
// typed one character per timer tick with a short sound, and in menu-item mode eased every frame toward
// the row its targetY names.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/FlxSpriteGroup.h"

class FlxSound;
class FlxTimer;

// One glyph: the sheet's animation for its character, placed by its creator's rule.
class AlphaCharacter : public FlxSprite {
public:
    static std::string alphabet;
    static std::string numbers;
    static std::string symbols;

    AlphaCharacter(double x, double y, double textSize);
    const char* className() const override { return "AlphaCharacter"; }

    // The row of a typed text the glyph belongs to.
    int row = 0;
    double textSize = 1;

    void createBoldLetter(const std::string& letter);
    void createBoldNumber(const std::string& letter);
    void createBoldSymbol(const std::string& letter);
    void createLetter(const std::string& letter);
    void createNumber(const std::string& letter);
    void createSymbol(const std::string& letter);

private:
    // Adds and plays the glyph's animation; a glyph the sheet lacks is left without frames.
    void show(const std::string& letter, const std::string& prefix);
    // Normal glyphs stand on the baseline of their row.
    void toBaseline();
};

class Alphabet : public FlxTypedSpriteGroup<AlphaCharacter> {
public:
    Alphabet(double x, double y, const std::string& text = "", bool bold = false, bool typed = false,
             double typingSpeed = 0.05, double textSize = 1);
    ~Alphabet() override;
    const char* className() const override { return "Alphabet"; }

    double delay = 0.05;
    bool paused = false;
    // Menu-item mode: when not negative infinity, x is set to it every frame instead of easing.
    double forceX;
    // Menu-item mode: the row relative to the selected one.
    double targetY = 0;
    double yMult = 120;
    double xAdd = 0;
    double yAdd = 0;
    bool isMenuItem = false;
    double textSize = 1;
    std::string text;
    std::string _finalText;
    std::string _curText;
    // Typed text: 1 + the line breaks typed so far.
    double yMulti = 1;
    std::shared_ptr<AlphaCharacter> lastSprite;
    bool xPosResetted = false;
    std::vector<std::string> splitWords;
    bool isBold = false;
    // The glyphs laid out at once, in order (typed glyphs are not listed).
    std::vector<std::shared_ptr<AlphaCharacter>> lettersArray;
    bool finishedText = false;
    bool typed = false;
    // Seconds per character when changeText restarts typing.
    double typingSpeed = 0.05;
    int loopNum = 0;
    double xPos = 0;
    int curRow = 0;
    std::shared_ptr<FlxSound> dialogueSound;
    int consecutiveSpaces = 0;
    std::shared_ptr<FlxTimer> typeTimer;

    // Lays out the whole text at once, on one row.
    void addText();
    // Replaces the text, keeping the position; a typed text stops typing and starts over.
    void changeText(const std::string& newText, double newTypingSpeed = -1);
    void startTypedText(double speed);
    // One character of a typed text; with a null timer it places without sound and ends no timer.
    void timerCheck(FlxTimer* tmr = nullptr);
    void killTheTimer();
    void doSplitWords();

    void update(double elapsed) override;
    void destroy() override;

private:
    bool isDrawn(const std::string& c) const;
    std::shared_ptr<AlphaCharacter> makeGlyph(const std::string& c, double x, double y, int row);
    void playDialogueSound();
    // Typing callbacks hold it weakly to tell whether this text still exists.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectAlphabet();
