/*
 * Plays a scripted conversation as a small state machine driven by update(). The constructor
 * builds the veil, portraits and bubble and starts the first line; after that a key press either
 * completes the text or calls startNextDialog(), which sets the speaker, bubble and text that
 * updateRunning() animates. When no line is left, startClosing() sets dialogueEnded and
 * updateClosing() takes over until finish() reports back. The vectors of portraits, rest positions
 * and places run in parallel, indexed by the speaker number in the lines, so they must grow
 * together.
 */
#include "sprites/DialogueBoxQuorl.h"

#include <algorithm>
#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Alphabet.h"

namespace {

// The art of one cast member. A talking animation has a partner with "Idle" added to its name,
// which updateRunning() looks up once the line is complete, so a new mood needs both.
struct Look {
    const char* name;
    const char* sheet;
    std::vector<std::pair<const char*, const char*>> animations; // name, frame prefix
};

const Look LOOKS[] = {
    {"bf", "dialogue/BF_Dialogue", {{"talkIdle", "BFTalk"}, {"talk", "bftalkloop"}}},
    {"quorlic",
     "dialogue/Xulo_Dialogue",
     {{"talkIdle", "XULOtalk"},
      {"talk", "XULO loop"},
      {"angryIdle", "XULO angry"},
      {"angry", "XULO ANGRY loop"},
      {"unamusedIdle", "XULO unamused"},
      {"unamused", "XULO UNAMUSED loop"}}},
};

struct BubbleAnim {
    const char* name;
    const char* prefix;
    bool looped;
};

// Names are composed as place prefix, mood and an optional "Open": "center-" + "angry" + "Open". A
// mood added to textBoxTypes needs all four forms here. The Open forms must not loop, because
// updateRunning() waits for them to finish before it plays the looped form.
const BubbleAnim BUBBLE[] = {
    {"normal", "speech bubble normal", true},
    {"normalOpen", "Speech Bubble Normal Open", false},
    {"angry", "AHH speech bubble", true},
    {"angryOpen", "speech bubble loud open", false},
    {"center-normal", "speech bubble middle", true},
    {"center-normalOpen", "Speech Bubble Middle Open", false},
    {"center-angry", "AHH Speech Bubble middle", true},
    {"center-angryOpen", "speech bubble Middle loud open", false},
};

const char* const PREFIXES[] = {"", "center-"};

// Faster typing talks faster: 0.05 s per character gives 24 frames per second.
double talkingFrameRate(double speed) {
    // Each extra 0.01 s per character costs 0.96 frames per second: 0.1 s gives 24 - 4.8 = 19.2,
    // and from 0.175 s on the rate stays at 12. A delay of 0 gives 28.8.
    return std::clamp(24 - (speed - 0.05) / 5 * 480, 12.0, 48.0);
}

// Lets a short line be read as if its missing fields were empty; the callers then fall back to
// their own defaults.
std::string fieldAt(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

} // namespace

DialogueBoxQuorl::DialogueBoxQuorl(std::vector<std::string> list, const std::optional<std::string>& song)
    : FlxSpriteGroup(0, 0) {
    if (song && !song->empty()) {
        // Starts at volume 0 because the fade below raises it to 1 over two seconds.
        FlxG::sound.playMusic(Paths::music(*song), 0);
        FlxG::sound.music->fadeIn(2, 0, 1);
    }

    bgFade = std::make_shared<FlxSprite>(-500, -500);
    bgFade->makeGraphic(FlxG::width * 2, FlxG::height * 2, 0xFFFFFFFF);
    bgFade->setScrollFactor(0, 0);
    bgFade->visible = true;
    bgFade->alpha = 0;
    // Added first so that it is drawn behind the portraits, the bubble and the text, which join
    // the group later.
    add(bgFade);

    dialogueList = std::move(list);
    if (dialogueList.empty())
        trace("dialogue without a cast line: nothing to show");
    else
        spawnCharacters(StringTools::split(dialogueList[0], " "));

    box = std::make_shared<FlxSprite>(70, 370);
    box->setFrames(Paths::getSparrowAtlas("speech_bubble"));
    box->setScrollFactor(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    for (const auto& a : BUBBLE)
        box->animation.addByPrefix(a.name, a.prefix, 24, a.looped);
    // Stays hidden until startNextDialog() has chosen an animation, so a conversation without
    // lines does not flash a bubble.
    box->visible = false;
    box->setGraphicSize(stdInt(box->width * 0.9));
    box->updateHitbox();
    add(box);

    // With no line the closing starts at the first frame instead.
    if (currentText < static_cast<int>(dialogueList.size()))
        startNextDialog();
    else if (!dialogueList.empty())
        trace("dialogue with a cast but no line: closing at once");
}

DialogueBoxQuorl::~DialogueBoxQuorl() {
    // Stops the typing even when the box goes away without destroy() having run.
    if (daText) daText->killTheTimer();
}

// The position in the cast is the speaker number: in "bf:right quorlic:left" bf is 0 and quorlic
// is 1. An entry with an unknown name still fills its slot in the three vectors, so later numbers
// do not shift. A missing or unknown place counts as left.
void DialogueBoxQuorl::spawnCharacters(const std::vector<std::string>& entries) {
    for (const auto& entry : entries) {
        auto pieces = StringTools::split(entry, ":");
        std::string name = fieldAt(pieces, 0);
        std::optional<std::string> place;
        if (pieces.size() > 1) place = pieces[1];

        auto sprite = std::make_shared<FlxSprite>(50, 180);
        sprite->x += offsetPos;
        // The frames must be loaded before the scaling below, which starts from the sprite's
        // width. updateHitbox() in turn must come before the positions that are computed from the
        // scaled width.
        addCharacter(sprite, name);
        sprite->setGraphicSize(stdInt(sprite->width * 0.7));
        sprite->updateHitbox();
        sprite->antialiasing = ClientPrefs::globalAntialiasing;
        sprite->setScrollFactor(0, 0);
        sprite->alpha = 0;
        add(sprite);

        int index = 0;
        double rest = 50;
        if (place == "center") {
            index = 1;
            sprite->x = FlxG::width * 0.5 - sprite->width * 0.5;
            // In the centre the rest value is a y, so it is taken before the sprite moves below
            // the screen. For quorlic it is 180 - 140 = 40.
            rest = sprite->y;
            sprite->y = FlxG::height + 50;
        } else if (place == "right") {
            index = 2;
            // addCharacter() has already flipped bf, so on the right this second flip undoes the
            // first.
            sprite->flipX = !sprite->flipX;
            rest = FlxG::width - sprite->width - 100;
            // offsetPos is negative, so subtracting it moves the portrait to the right: with a
            // screen 1280 wide and a portrait 400 wide it rests at 780 and waits at 1380.
            sprite->x = rest - offsetPos;
        }
        arrayCharacters.push_back(sprite);
        arrayStartPos.push_back(rest);
        arrayPosition.push_back(index);
    }
}

// A name that is not in LOOKS leaves the sprite without frames, and the test for "talkIdle" at the
// end then skips the play call.
void DialogueBoxQuorl::addCharacter(const FlxSpritePtr& sprite, const std::string& name) {
    if (!sprite) return;
    for (const auto& look : LOOKS) {
        if (name != look.name) continue;
        sprite->setFrames(Paths::getSparrowAtlas(look.sheet));
        for (const auto& [anim, prefix] : look.animations)
            sprite->animation.addByPrefix(anim, prefix, 24, true);
        if (name == "bf")
            sprite->flipX = !sprite->flipX;
        else
            sprite->y -= 140;
    }
    if (sprite->animation.exists("talkIdle")) sprite->animation.play("talkIdle", true);
}

// Goes from speaker to place index and from there to the name. Both steps check the range, since a
// line can name a speaker outside the cast and both lists are also reachable by name.
std::string DialogueBoxQuorl::placeOf(int speaker) const {
    int place = speaker >= 0 && speaker < static_cast<int>(arrayPosition.size())
                    ? arrayPosition[static_cast<size_t>(speaker)]
                    : 0;
    return place >= 0 && place < static_cast<int>(charPositionList.size())
               ? charPositionList[static_cast<size_t>(place)]
               : "left";
}

FlxSpritePtr DialogueBoxQuorl::portrait(int index) const {
    return index >= 0 && index < static_cast<int>(arrayCharacters.size())
               ? arrayCharacters[static_cast<size_t>(index)]
               : nullptr;
}

// Shows the line at currentText and then advances it, so while a line is on screen currentText
// already points at the next one. The range check covers calls made by name after the last line.
void DialogueBoxQuorl::startNextDialog() {
    if (currentText < 0 || currentText >= static_cast<int>(dialogueList.size())) {
        trace("no dialogue line ", currentText, " to show");
        return;
    }
    // For example "x:1:angry:0.05:angry:Hello" gives speaker 1, portrait animation "angry", 0.05 s
    // per character, bubble mood "angry" and the text "Hello". Field 0 is not read, and the text
    // ends at the next colon.
    auto fields = StringTools::split(dialogueList[static_cast<size_t>(currentText)], ":");
    int speaker = parseInt(fieldAt(fields, 1)).value_or(0);
    double speed = parseFloat(fieldAt(fields, 3));
    // A NaN would otherwise reach both the typing delay and the portrait's frame rate.
    if (std::isnan(speed)) {
        trace("dialogue line ", currentText, " has no typing speed; typing at 0.05 s");
        speed = 0.05;
    }
    std::string mood = fieldAt(fields, 4);
    // An unlisted mood would ask for a bubble animation that was not added.
    if (std::find(textBoxTypes.begin(), textBoxTypes.end(), mood) == textBoxTypes.end()) mood = "normal";
    textToType = fieldAt(fields, 5);
    std::string animName = fieldAt(fields, 2);

    if (speaker < 0 || speaker >= static_cast<int>(arrayCharacters.size()))
        trace("dialogue line ", currentText, " names speaker ", speaker, ", who is not in the cast");

    std::string place = placeOf(speaker);
    std::string prefix = place == "center" ? "center-" : "";
    if (box) {
        box->visible = true;
        // A change of speaker replays the opening. The same speaker in a new mood goes straight to
        // the looped bubble, and with the same mood the bubble simply runs on. The last values are
        // stored after this comparison.
        if (speaker != lastCharacter) {
            box->animation.play(prefix + mood + "Open", true);
            updateBoxOffsets();
            box->flipX = place == "left";
        } else if (mood != lastBoxType) {
            box->animation.play(prefix + mood, true);
            updateBoxOffsets();
        }
    }
    lastBoxType = mood;
    lastCharacter = speaker;

    if (daText) {
        daText->killTheTimer();
        remove(daText);
    }
    daText = std::make_shared<Alphabet>(textX, textY, textToType, false, true, speed, 0.7);
    add(daText);

    if (auto p = portrait(speaker)) {
        if (auto anim = p->animation.getByName(animName)) {
            p->animation.play(animName, true);
            // The rate is kept on the animation, not on the line, so it is set again for each
            // speech.
            anim->frameRate = talkingFrameRate(speed);
        } else {
            trace("portrait ", speaker, " has no animation \"", animName, "\"");
        }
    }

    ++currentText;
    if (nextDialogueThing)
        nextDialogueThing();
    else
        lineStartPending_ = true;
}

// Depends on the current animation's name, so call it after changing the bubble's animation. The
// offsets are set, not added, so repeated calls do not pile up: an unflipped "angryOpen" ends at
// 60, 65 and an unflipped "center-normal" at 20, 0.
void DialogueBoxQuorl::updateBoxOffsets() {
    if (!box) return;
    box->centerOffsets();
    box->updateHitbox();
    std::string name = box->animation.name();
    if (StringTools::startsWith(name, "angry"))
        box->offset.set(50, 65);
    else if (StringTools::startsWith(name, "center-angry"))
        box->offset.set(50, 30);
    else
        box->offset.set(10, 0);
    if (!box->flipX) box->offset.x += 10;
}

void DialogueBoxQuorl::update(double elapsed) {
    // The first line starts inside the constructor, before the owner can connect the callback.
    if (lineStartPending_ && nextDialogueThing) {
        lineStartPending_ = false;
        nextDialogueThing();
    }
    if (!dialogueEnded)
        updateRunning(elapsed);
    else
        updateClosing(elapsed);
    // finish() may have run in this very frame, and a box that has been killed must not update its
    // members again.
    if (finished_) return;
    FlxSpriteGroup::update(elapsed);
}

void DialogueBoxQuorl::updateRunning(double elapsed) {
    if (bgFade) bgFade->alpha = std::min(bgFade->alpha + 0.5 * elapsed, 0.5);

    if (currentText >= static_cast<int>(dialogueList.size()) && !daText) {
        // Nothing was ever shown (no line in the file): close without waiting for a key.
        startClosing();
    } else if (FlxG::keys.justPressed.ANY) {
        // The first press on an unfinished line swaps the text for a new one with no delay per
        // character; a press after that moves on.
        if (daText && !daText->finishedText) {
            daText->killTheTimer();
            remove(daText);
            daText = std::make_shared<Alphabet>(0, 0, textToType, false, true, 0, 0.7);
            daText->setPosition(textX, textY);
            add(daText);
        } else if (currentText >= static_cast<int>(dialogueList.size())) {
            startClosing();
        } else {
            startNextDialog();
        }
        FlxG::sound.play(Paths::sound("dialogueClose"));
    } else if (daText && daText->finishedText) {
        // A portrait that has said its line falls back to the resting partner of its animation.
        if (auto p = portrait(lastCharacter); p && p->animation.curAnim) {
            auto& cur = *p->animation.curAnim;
            // Waiting for the last frame keeps the talking loop from being cut halfway. "angry"
            // then becomes "angryIdle", while a name already ending in "Idle" is left alone.
            if (!StringTools::endsWith(cur.name, "Idle") && cur.curFrame >= cur.numFrames() - 1) {
                std::string idle = cur.name + "Idle";
                if (p->animation.exists(idle)) p->animation.play(idle);
            }
        }
    }

    // Looped bubbles do not finish, so this catches the openings: "center-angryOpen" hands over to
    // "center-angry".
    if (box && box->animation.curAnim && box->animation.curAnim->finished) {
        std::string name = box->animation.name();
        for (const auto& m : textBoxTypes)
            for (const char* p : PREFIXES)
                if (name == p + m || name == p + m + "Open") box->animation.play(p + m, true);
        updateBoxOffsets();
    }

    if (lastCharacter == -1) return;
    for (int i = 0; i < static_cast<int>(arrayCharacters.size()); ++i) {
        auto& p = arrayCharacters[static_cast<size_t>(i)];
        if (!p) continue;
        double rest = i < static_cast<int>(arrayStartPos.size()) ? arrayStartPos[static_cast<size_t>(i)] : 0;
        int place = i < static_cast<int>(arrayPosition.size()) ? arrayPosition[static_cast<size_t>(i)] : 0;
        // At 60 frames per second this is 75 pixels, so the 600 between waiting and resting take 8
        // frames. The min and max calls below stop a portrait exactly on its target, however long
        // the frame was.
        double step = scrollSpeed * elapsed;
        if (i != lastCharacter) {
            if (place == 1)
                p->y = std::min(p->y + step, FlxG::height + 50.0);
            else if (place == 2)
                p->x = std::min(p->x + step, rest - offsetPos);
            else
                p->x = std::max(p->x - step, rest + offsetPos);
            p->alpha = std::max(p->alpha - 3 * elapsed, 0.0);
        } else {
            if (place == 1)
                p->y = std::max(p->y - step, rest);
            else if (place == 2)
                p->x = std::max(p->x - step, rest);
            else
                p->x = std::min(p->x + step, rest);
            p->alpha = std::min(p->alpha + 3 * elapsed, 1.0);
        }
    }
}

void DialogueBoxQuorl::startClosing() {
    dialogueEnded = true;
    if (box) {
        std::string name = box->animation.name();
        for (const auto& m : textBoxTypes)
            for (const char* p : PREFIXES)
                if (name == p + m || name == p + m + "Open") box->animation.play(p + m + "Open", true);
        if (auto& cur = box->animation.curAnim) {
            // The opening animation is put on its last frame and run backwards, so reaching frame
            // 0 means the bubble is shut; updateClosing() waits for that.
            cur->setCurFrame(cur->numFrames() - 1);
            cur->reverse();
        }
    }
    if (daText) {
        daText->killTheTimer();
        remove(daText);
        daText = nullptr;
    }
    updateBoxOffsets();
    if (FlxG::sound.music) FlxG::sound.music->fadeOut(1, 0);
}

void DialogueBoxQuorl::updateClosing(double elapsed) {
    // A bubble that never played an animation has nothing to close and goes at once. The null
    // pointer then serves as the sign for the end test below.
    if (box && (!box->animation.curAnim || box->animation.curAnim->curFrame <= 0)) {
        remove(box);
        box = nullptr;
    }
    if (bgFade) {
        // From its full 0.5 the veil needs one second to vanish.
        bgFade->alpha -= 0.5 * elapsed;
        if (bgFade->alpha <= 0) {
            remove(bgFade);
            bgFade = nullptr;
        }
    }
    for (size_t i = 0; i < arrayCharacters.size(); ++i) {
        auto& p = arrayCharacters[i];
        if (!p) continue;
        p->x += (i == 1 ? 1 : -1) * scrollSpeed * elapsed;
        // Takes a tenth of a second from full opacity; the end waits for bubble and veil, not for
        // the portraits.
        p->alpha -= 10 * elapsed;
    }
    if (!box && !bgFade) {
        for (auto& p : arrayCharacters)
            if (p) remove(p);
        arrayCharacters.clear();
        finish();
    }
}

void DialogueBoxQuorl::finish() {
    if (finished_) return;
    // Set before the callback, so a nested call returns early and finishThing cannot run twice.
    finished_ = true;
    if (finishThing)
        finishThing();
    else
        trace("dialogue over, but nobody is waiting for it");
    kill();
}

void DialogueBoxQuorl::destroy() {
    if (destroyed_) return;
    // The typing is stopped before the base class tears the group down.
    if (daText) daText->killTheTimer();
    FlxSpriteGroup::destroy();
}

void reflectDialogueBoxQuorl() {
    // Lookups go by these strings, so a renamed member should keep its string. The pointers marked
    // StoreNull can be set to null from outside, which is why the methods above test them before
    // use.
    REFLECT_CLASS(DialogueBoxQuorl, "DialogueBoxQuorl", FlxSprite)
        .field("dialogue", &DialogueBoxQuorl::dialogue, NullWrite::StoreNull)
        .field("dialogueList", &DialogueBoxQuorl::dialogueList)
        .field("bgFade", &DialogueBoxQuorl::bgFade, NullWrite::StoreNull)
        .field("box", &DialogueBoxQuorl::box, NullWrite::StoreNull)
        .field("textToType", &DialogueBoxQuorl::textToType)
        .field("arrayCharacters", &DialogueBoxQuorl::arrayCharacters)
        .field("arrayStartPos", &DialogueBoxQuorl::arrayStartPos)
        .field("arrayPosition", &DialogueBoxQuorl::arrayPosition)
        .field("currentText", &DialogueBoxQuorl::currentText)
        .field("offsetPos", &DialogueBoxQuorl::offsetPos)
        .field("textBoxTypes", &DialogueBoxQuorl::textBoxTypes)
        .field("charPositionList", &DialogueBoxQuorl::charPositionList)
        .field("dialogueStarted", &DialogueBoxQuorl::dialogueStarted)
        .field("dialogueEnded", &DialogueBoxQuorl::dialogueEnded)
        .field("textX", &DialogueBoxQuorl::textX)
        .field("textY", &DialogueBoxQuorl::textY)
        .field("scrollSpeed", &DialogueBoxQuorl::scrollSpeed)
        .field("daText", &DialogueBoxQuorl::daText, NullWrite::StoreNull)
        .field("lastCharacter", &DialogueBoxQuorl::lastCharacter)
        .field("lastBoxType", &DialogueBoxQuorl::lastBoxType)
        .callbackField("finishThing", &DialogueBoxQuorl::finishThing)
        .callbackField("nextDialogueThing", &DialogueBoxQuorl::nextDialogueThing)
        .method("addCharacter", &DialogueBoxQuorl::addCharacter)
        .method("spawnCharacters", &DialogueBoxQuorl::spawnCharacters)
        .method("startNextDialog", &DialogueBoxQuorl::startNextDialog)
        .method("updateBoxOffsets", &DialogueBoxQuorl::updateBoxOffsets);
}
