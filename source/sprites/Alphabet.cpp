/*
 * Turns a string into a row, or typed rows, of animated glyph sprites. A text built at once goes
 * through addText, while a typed one goes through startTypedText, whose timers call timerCheck
 * once per character; both paths meet in makeGlyph, which picks the glyph style and has the glyph
 * place itself. They share one cursor: splitWords, lastSprite and consecutiveSpaces, plus loopNum,
 * xPos, yMulti and curRow when typing. That state carries over between calls, so changeText resets
 * it before laying out new text. Timer callbacks check lifeToken_ and destroyed() before touching
 * the text.
 */
#include "sprites/Alphabet.h"

#include <cmath>
#include <limits>

#include "core/ClientPrefs.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

std::string AlphaCharacter::alphabet = "abcdefghijklmnopqrstuvwxyz";
std::string AlphaCharacter::numbers = "1234567890";
// A character found in none of the three tables is skipped by isDrawn. "-" and "_" are listed here
// and also count as spaces, so normal text widens the gap and then draws them.
std::string AlphaCharacter::symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

namespace {

// The empty check matters because find("") succeeds at position 0. This is a substring search, so
// it tests membership only for single characters: "12" would be found in numbers, "21" would not.
bool inSet(const std::string& set, const std::string& c) {
    return !c.empty() && set.find(c) != std::string::npos;
}
bool isNumber(const std::string& c) {
    return inSet(AlphaCharacter::numbers, c);
}
bool isSymbol(const std::string& c) {
    return inSet(AlphaCharacter::symbols, c);
}
bool isLetter(const std::string& c) {
    // The table holds lower case only, so the character is folded first and capitals pass too.
    return inSet(AlphaCharacter::alphabet, StringTools::toLowerCase(c));
}
// Opens a gap; in bold it is never drawn.
bool isSpace(const std::string& c) {
    return c == " " || c == "-" || c == "_";
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

AlphaCharacter::AlphaCharacter(double x, double y, double ts) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("alphabet"));
    // Scales the whole sheet frame by ts before any letter is chosen; the width is cut to a whole
    // number of pixels.
    setGraphicSize(stdInt(width * ts));
    updateHitbox();
    textSize = ts;
    antialiasing = ClientPrefs::globalAntialiasing;
}

// Registers the frames whose names start with prefix under the letter itself, at 24 frames per
// second.
void AlphaCharacter::show(const std::string& letter, const std::string& prefix) {
    animation.addByPrefix(letter, prefix, 24);
    if (animation.exists(letter)) {
        animation.play(letter);
    } else {
        // Without frames it draws nothing and takes no room, whatever the text's visibility does later.
        traceLimited("the glyph sheet has no \"", prefix, "\"; the glyph is left out");
        setFrames(nullptr);
    }
    // Runs on both branches, after the frames are settled, because toBaseline reads the height and
    // the layout code reads the width.
    updateHitbox();
}

// Overwrites the y given to the constructor, so row must be set before a normal glyph is created.
// A glyph 70 high in row 2 gets 110 - 70 + 60 * 2 = 160, which puts its bottom edge at 230.
void AlphaCharacter::toBaseline() {
    y = 110 - height;
    y += 60 * row;
}

void AlphaCharacter::createBoldLetter(const std::string& letter) {
    show(letter, StringTools::toUpperCase(letter) + " bold");
}

void AlphaCharacter::createBoldNumber(const std::string& letter) {
    show(letter, "bold" + letter);
}

void AlphaCharacter::createBoldSymbol(const std::string& letter) {
    std::string prefix = "bold " + letter;
    if (letter == "!")
        prefix = "EXCLAMATION POINT bold";
    else if (letter == "'")
        prefix = "APOSTRAPHIE bold";
    else if (letter == ".")
        prefix = "PERIOD bold";
    else if (letter == "?")
        prefix = "QUESTION MARK bold";
    show(letter, prefix);

    // These shifts come after show, which has already refreshed the hitbox. Bold glyphs skip
    // toBaseline, so y still holds the constructor's value and is only nudged.
    double ts = textSize;
    if (letter == "'") {
        y -= 20 * ts;
    } else if (letter == "(") {
        x -= 65 * ts;
        y -= 5 * ts;
        offset.x = -58 * ts;
    } else if (letter == ")") {
        x -= 20 / ts;
        y -= 5 * ts;
        offset.x = 12 * ts;
    } else if (letter == "-") {
        // The shift depends on the scale: at size 1 the glyph moves 35 left, at size 0.5 it is 35
        // - 45 = -10, so it moves 10 right. Alphabet never draws a bold "-", so this is reached
        // only by calling the method directly.
        x -= 35 - 90 * (1 - ts);
        y -= 16 * ts;
    }
}

void AlphaCharacter::createLetter(const std::string& letter) {
    // A letter that lower-casing changes is a capital: "A" looks for "A capital", "a" for "a
    // lowercase".
    bool capital = StringTools::toLowerCase(letter) != letter;
    show(letter, letter + (capital ? " capital" : " lowercase"));
    toBaseline();
}

void AlphaCharacter::createNumber(const std::string& letter) {
    show(letter, letter);
    toBaseline();
}

void AlphaCharacter::createSymbol(const std::string& letter) {
    std::string prefix = letter;
    if (letter == "!")
        prefix = "exclamation point";
    else if (letter == "#")
        prefix = "hashtag";
    else if (letter == "'")
        prefix = "apostraphie";
    else if (letter == ",")
        prefix = "comma";
    else if (letter == ".")
        prefix = "period";
    else if (letter == "?")
        prefix = "question mark";
    show(letter, prefix);
    toBaseline();

    // Nudged after toBaseline, which would otherwise overwrite the change to y.
    if (letter == "'") {
        y -= 20;
    } else if (letter == "-") {
        x -= 35 - 90 * (1 - textSize);
        y -= 16;
    }
}

// ---------------------------------------------------------------------------------------------------------

Alphabet::Alphabet(double x, double y, const std::string& t, bool bold, bool typed_, double speed, double ts)
    : FlxTypedSpriteGroup<AlphaCharacter>(x, y), forceX(-std::numeric_limits<double>::infinity()) {
    textSize = ts;
    _finalText = t;
    text = t;
    typed = typed_;
    isBold = bold;
    // An empty text counts as finished at once, with no timer and no sound.
    if (text.empty())
        finishedText = true;
    else if (typed)
        startTypedText(speed);
    else
        addText();
}

// A timer that was swapped out of typeTimer is not reached here; it cancels itself on its next
// tick, when it finds the life token expired.
Alphabet::~Alphabet() {
    killTheTimer();
}

bool Alphabet::isDrawn(const std::string& c) const {
    if (isBold && isSpace(c)) return false;
    return isNumber(c) || isSymbol(c) || isLetter(c);
}

std::shared_ptr<AlphaCharacter> Alphabet::makeGlyph(const std::string& c, double gx, double gy,
                                                    int glyphRow) {
    auto glyph = std::make_shared<AlphaCharacter>(gx, gy, textSize);
    // Set before the create call, since toBaseline reads it. For normal glyphs that call also
    // replaces gy; only bold ones keep it.
    glyph->row = glyphRow;
    if (isBold) {
        if (isNumber(c))
            glyph->createBoldNumber(c);
        else if (isSymbol(c))
            glyph->createBoldSymbol(c);
        else
            glyph->createBoldLetter(c);
    } else {
        if (isNumber(c))
            glyph->createNumber(c);
        else if (isSymbol(c))
            glyph->createSymbol(c);
        else
            glyph->createLetter(c);
    }
    return glyph;
}

// Splits _finalText, not text, so whoever changes text has to copy it across first, as
// startTypedText does.
void Alphabet::doSplitWords() {
    splitWords = StringTools::split(_finalText, "");
}

void Alphabet::addText() {
    doSplitWords();
    sync();
    double xp = 0;
    for (const auto& c : splitWords) {
        if (isSpace(c)) ++consecutiveSpaces;
        if (!isDrawn(c)) continue;
        // The group's x is subtracted to turn the last glyph's position back into a local one.
        // With that glyph at local 100, 50 wide, and one space at size 1, the next starts at 100 +
        // 50 + 40 = 190. Any nudge the last glyph gave itself is carried along.
        if (lastSprite) xp = lastSprite->x - x + lastSprite->width;
        if (consecutiveSpaces > 0) xp += 40 * consecutiveSpaces * textSize;
        consecutiveSpaces = 0;
        auto glyph = makeGlyph(c, xp, 0, 0);
        add(glyph);
        lettersArray.push_back(glyph);
        lastSprite = glyph;
    }
    // Trackers read the width right after construction.
    sync();
}

void Alphabet::changeText(const std::string& newText, double newTypingSpeed) {
    // Typed glyphs are not listed in lettersArray and a running timer would type into the new text, so
    // every glyph goes and typing starts over from the first row.
    killTheTimer();
    // Iterates over a copy, because remove with splicing changes members during the loop.
    auto glyphs = members;
    for (auto& g : glyphs)
        if (g) remove(g, true);
    lettersArray.clear();
    splitWords.clear();
    _curText.clear();
    finishedText = false;
    // Left set, it would make the new first glyph start after one that has been removed.
    lastSprite = nullptr;
    loopNum = 0;
    xPos = 0;
    curRow = 0;
    consecutiveSpaces = 0;
    xPosResetted = false;
    yMulti = 1;

    _finalText = newText;
    text = newText;
    // -1 keeps the current speed. Zero is a real value and makes a typed text appear at once.
    if (newTypingSpeed != -1) typingSpeed = newTypingSpeed;

    if (text.empty())
        finishedText = true;
    else if (typed)
        startTypedText(typingSpeed);
    else
        addText();
}

void Alphabet::startTypedText(double speed) {
    _finalText = text;
    doSplitWords();
    killTheTimer();
    // A speed that is not a number would never tick.
    if (std::isnan(speed)) speed = 0.05;
    if (speed <= 0) {
        // Each call moves loopNum on by at least one, so the loop ends. The null timer keeps the
        // glyphs silent, and one sound is played for the whole text.
        while (loopNum < static_cast<int>(splitWords.size()))
            timerCheck(nullptr);
        finishedText = true;
        playDialogueSound();
        return;
    }
    // The timers may outlive this text (a script can drop typeTimer), so each tick checks it is still here.
    std::weak_ptr<int> alive = lifeToken_;
    typeTimer = std::make_shared<FlxTimer>();
    typeTimer->start(0.1, [this, alive, speed](FlxTimer& wait) {
        if (alive.expired() || destroyed()) {
            wait.cancel();
            return;
        }
        // typeTimer now names the ticking timer, so killTheTimer stops whichever stage is running.
        // Its loop count of 0 means endless; timerCheck ends it.
        typeTimer = std::make_shared<FlxTimer>();
        typeTimer->start(
            speed,
            [this, alive](FlxTimer& tmr) {
                if (alive.expired() || destroyed())
                    tmr.cancel();
                else
                    timerCheck(&tmr);
            },
            0);
    });
}

void Alphabet::timerCheck(FlxTimer* tmr) {
    const int n = static_cast<int>(splitWords.size());
    // The two characters "\" and "n" break the line; several in a row each break one.
    while (loopNum >= 0 && loopNum + 1 < n && splitWords[static_cast<size_t>(loopNum)] == "\\" &&
           splitWords[static_cast<size_t>(loopNum + 1)] == "n") {
        if (tmr) tmr->loops -= 2;
        yMulti += 1;
        // Skips both characters, so the one after the break is placed in this same tick.
        loopNum += 2;
        curRow += 1;
        xPosResetted = true;
        xPos = 0;
    }
    if (loopNum >= 0 && loopNum < n) {
        const std::string c = splitWords[static_cast<size_t>(loopNum)];
        if (isSpace(c)) ++consecutiveSpaces;
        if (isDrawn(c)) {
            // The first glyph of a text or row starts at xPos as it stands. Otherwise a last glyph
            // 40 wide at 0 gives 0 + 40 + 3 = 43, and one space at size 1 makes it 63.
            if (lastSprite && !xPosResetted) {
                lastSprite->updateHitbox();
                xPos += lastSprite->width + 3;
            } else {
                xPosResetted = false;
            }
            if (consecutiveSpaces > 0) xPos += 20 * consecutiveSpaces * textSize;
            consecutiveSpaces = 0;
            auto glyph = makeGlyph(c, xPos, 55 * yMulti, curRow);
            // Added to the glyph and not to xPos, so the margin does not pile up along the row.
            glyph->x += 90;
            if (tmr) playDialogueSound();
            add(glyph);
            lastSprite = glyph;
            sync();
        }
    }
    // Advances for undrawn characters too, so a space still takes a tick.
    ++loopNum;
    // Typing ends in the tick of the last character. Without a timer, startTypedText sets
    // finishedText itself.
    if (loopNum >= n && tmr) {
        typeTimer = nullptr;
        tmr->cancel();
        tmr->destroy();
        finishedText = true;
    }
}

// Harmless to repeat: with no timer it does nothing.
void Alphabet::killTheTimer() {
    if (typeTimer) {
        typeTimer->cancel();
        typeTimer->destroy();
    }
    typeTimer = nullptr;
}

void Alphabet::playDialogueSound() {
    // Cuts off the previous sound so that fast typing does not stack them.
    if (dialogueSound && !dialogueSound->destroyed()) dialogueSound->stop();
    dialogueSound = FlxG::sound.play(Paths::sound("dialogue"));
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        double scaledY = FlxMath::remapToRange(targetY, 0, 1, 0, 1.3);
        // The share of the remaining distance covered this frame: about 0.16 at 60 frames per
        // second. The cap at 1 keeps a long frame from overshooting.
        double f = CoolUtil::boundTo(elapsed * 9.6, 0, 1);
        // The remap goes beyond 0 to 1, so targetY 2 gives 2.6, and with yMult 120 the row rests
        // 312 below 48% of the screen height.
        setY(y + (scaledY * yMult + FlxG::height * 0.48 + yAdd - y) * f);
        if (forceX != -std::numeric_limits<double>::infinity())
            setX(forceX);
        else
            setX(x + (targetY * 20 + 90 + xAdd - x) * f);
    }
    FlxTypedSpriteGroup<AlphaCharacter>::update(elapsed);
}

void Alphabet::destroy() {
    // Typing stops before the group is torn down, so no tick adds a glyph to it.
    killTheTimer();
    FlxTypedSpriteGroup<AlphaCharacter>::destroy();
}

void reflectAlphabet() {
    REFLECT_CLASS(AlphaCharacter, "AlphaCharacter", FlxSprite)
        .staticField("alphabet", &AlphaCharacter::alphabet)
        .staticField("numbers", &AlphaCharacter::numbers)
        .staticField("symbols", &AlphaCharacter::symbols)
        .field("row", &AlphaCharacter::row)
        .field("textSize", &AlphaCharacter::textSize)
        .method("createBoldLetter", &AlphaCharacter::createBoldLetter)
        .method("createBoldNumber", &AlphaCharacter::createBoldNumber)
        .method("createBoldSymbol", &AlphaCharacter::createBoldSymbol)
        .method("createLetter", &AlphaCharacter::createLetter)
        .method("createNumber", &AlphaCharacter::createNumber)
        .method("createSymbol", &AlphaCharacter::createSymbol);

    // Registered under FlxSprite, not under the group class it derives from in C++. The StoreNull
    // fields can become null, which the layout, timer and sound code checks for.
    REFLECT_CLASS(Alphabet, "Alphabet", FlxSprite)
        .field("delay", &Alphabet::delay)
        .field("paused", &Alphabet::paused)
        .field("forceX", &Alphabet::forceX)
        .field("targetY", &Alphabet::targetY)
        .field("yMult", &Alphabet::yMult)
        .field("xAdd", &Alphabet::xAdd)
        .field("yAdd", &Alphabet::yAdd)
        .field("isMenuItem", &Alphabet::isMenuItem)
        .field("textSize", &Alphabet::textSize)
        .field("text", &Alphabet::text)
        .field("_finalText", &Alphabet::_finalText)
        .field("_curText", &Alphabet::_curText)
        .field("yMulti", &Alphabet::yMulti)
        .field("lastSprite", &Alphabet::lastSprite, NullWrite::StoreNull)
        .field("xPosResetted", &Alphabet::xPosResetted)
        .field("splitWords", &Alphabet::splitWords)
        .field("isBold", &Alphabet::isBold)
        .field("lettersArray", &Alphabet::lettersArray)
        .field("finishedText", &Alphabet::finishedText)
        .field("typed", &Alphabet::typed)
        .field("typingSpeed", &Alphabet::typingSpeed)
        .field("loopNum", &Alphabet::loopNum)
        .field("xPos", &Alphabet::xPos)
        .field("curRow", &Alphabet::curRow)
        .field("dialogueSound", &Alphabet::dialogueSound, NullWrite::StoreNull)
        .field("consecutiveSpaces", &Alphabet::consecutiveSpaces)
        .field("typeTimer", &Alphabet::typeTimer, NullWrite::StoreNull)
        .method("addText", &Alphabet::addText)
        .method("changeText", &Alphabet::changeText)
        .method("startTypedText", &Alphabet::startTypedText)
        .method("killTheTimer", &Alphabet::killTheTimer)
        .method("doSplitWords", &Alphabet::doSplitWords)
        .method("update", &Alphabet::update);
}
