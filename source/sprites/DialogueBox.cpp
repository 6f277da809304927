/*
 * Runs the conversation box shown before certain songs: it opens, types one line at a time, and
 * fades out after the last. The constructor picks a look by song name, and a song without one gets
 * only the background veil. From then on update() moves through the flags dialogueOpened,
 * dialogueStarted and dialogueEnded, with key presses either completing the typing or moving to
 * the next line. startEnding() fades everything and finish() calls finishThing, through which the
 * owner learns that the scene is over.
 */
#include "sprites/DialogueBox.h"

#include <algorithm>

#include "core/GameState.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/text/FlxTypeText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Alphabet.h"

namespace {

// openPrefix is the animation played once as the box appears. restPrefix and restFrame pick the
// single frame shown after that.
struct SongLook {
    const char* song;
    const char* music; // null: none
    const char* sheet;
    const char* openPrefix;
    const char* restPrefix;
    int restFrame;
};

// Song names must be in lower case here, because currentSong() lowers the name before it is
// compared.
const SongLook LOOKS[] = {
    {"senpai", "Lunchbox", "weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", "Text Box Appear instance 1",
     4},
    {"roses", nullptr, "weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH",
     "SENPAI ANGRY IMPACT SPEECH instance 1", 4},
    {"ridize", "LunchboxScary", "weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn",
     "Spirit Textbox spawn instance 1", 11},
};

const char* const FONT = "Pixel Arial 11 Bold";

// A song without a text name gives an empty string, which matches no look.
std::string currentSong() {
    Dynamic name = GameState::SONG.get("song");
    return name.isString() ? StringTools::toLowerCase(name.asString()) : std::string();
}

FlxSpritePtr portrait(double x, double y, const char* sheet, const char* prefix) {
    auto p = std::make_shared<FlxSprite>(x, y);
    p->setFrames(Paths::getSparrowAtlas(sheet));
    p->animation.addByPrefix("enter", prefix, 24, false);
    p->setGraphicSize(stdInt(p->width * GameState::daPixelZoom * 0.9));
    p->updateHitbox();
    p->setScrollFactor(0, 0);
    return p;
}

void playClick() {
    FlxG::sound.play(Paths::sound("clickText"), 0.8);
}

} // namespace

// The first argument is ignored. All members used by the dialogue stay null for a song without a
// look, so the other methods check them before use.
DialogueBox::DialogueBox(bool, std::vector<std::string> list) : FlxSpriteGroup(0, 0) {
    song_ = currentSong();
    const SongLook* look = nullptr;
    for (const auto& l : LOOKS)
        if (song_ == l.song) look = &l;

    if (look && look->music) {
        // Started silent, then raised to 0.8 over one second.
        FlxG::sound.playMusic(Paths::music(look->music), 0);
        FlxG::sound.music->fadeIn(1, 0, 0.8);
    }

    bgFade = std::make_shared<FlxSprite>(-200, -200);
    // Larger than the screen to make up for its start at -200: on a 1280-wide screen it is 1664
    // wide and reaches 1464.
    bgFade->makeGraphic(stdInt(FlxG::width * 1.3), stdInt(FlxG::height * 1.3), 0xFFB3DFD8);
    bgFade->setScrollFactor(0, 0);
    bgFade->alpha = 0;
    add(bgFade);

    // The veil fades in from construction on, shown yet or not.
    std::weak_ptr<FlxSprite> veil = bgFade;
    // Five ticks of 0.83 seconds add 0.14 each, so the veil reaches 0.7 after about 4.15 seconds.
    // The weak pointer keeps the timer from holding the sprite alive.
    timers_.push_back(std::make_shared<FlxTimer>()->start(
        0.83,
        [veil](FlxTimer&) {
            if (auto v = veil.lock()) v->alpha = std::min(v->alpha + 1.0 / 5 * 0.7, 0.7);
        },
        5));

    box = std::make_shared<FlxSprite>(-20, 45);
    if (look) {
        if (song_ == "roses") FlxG::sound.play(Paths::sound("ANGRY_TEXT_BOX"));
        box->setFrames(Paths::getSparrowAtlas(look->sheet));
        box->animation.addByPrefix("normalOpen", look->openPrefix, 24, false);
        box->animation.addByIndices("normal", look->restPrefix, {look->restFrame}, "", 24);
        if (song_ == "ridize") {
            auto face = std::make_shared<FlxSprite>(320, 170);
            face->loadGraphic(Paths::image("weeb/spiritFaceForward"));
            face->setGraphicSize(stdInt(face->width * 6));
            add(face);
        }
    }

    dialogueList = std::move(list);
    if (!look) return;

    portraitLeft = portrait(-20, 40, "weeb/senpaiPortrait", "Senpai Portrait Enter");
    add(portraitLeft);
    portraitLeft->visible = false;

    portraitRight = portrait(0, 40, "weeb/bfPortrait", "Boyfriend portrait enter");
    add(portraitRight);
    portraitRight->visible = false;

    box->animation.play("normalOpen");
    box->setGraphicSize(stdInt(box->width * GameState::daPixelZoom * 0.9));
    box->updateHitbox();
    // Added after the portraits and the spirit face, so the box is drawn over them.
    add(box);
    box->screenCenter(FlxAxes::X);
    portraitLeft->screenCenter(FlxAxes::X);

    handSelect = std::make_shared<FlxSprite>(1042, 590);
    handSelect->loadGraphic(Paths::getPath("images/weeb/pixelUI/hand_textbox.png", "IMAGE"));
    handSelect->setGraphicSize(stdInt(handSelect->width * GameState::daPixelZoom * 0.9));
    handSelect->updateHitbox();
    handSelect->visible = false;
    add(handSelect);

    // The shadow of the typed text: it sits two pixels right and down, and is added first so that
    // it lies behind.
    dropText = std::make_shared<FlxText>(242, 502, stdInt(FlxG::width * 0.6), "", 32);
    dropText->font = FONT;
    dropText->color = 0xFFD89494;
    add(dropText);

    swagDialogue = std::make_shared<FlxTypeText>(240, 500, stdInt(FlxG::width * 0.6), "", 32);
    swagDialogue->font = FONT;
    swagDialogue->color = 0xFF3F2021;
    swagDialogue->sounds = {FlxG::sound.load(Paths::sound("pixelText"), 0.6)};
    add(swagDialogue);

    // Not added to the group, which is why destroy() has to destroy it separately.
    dialogue = std::make_shared<Alphabet>(0, 80, "", false, true);
}

DialogueBox::~DialogueBox() {
    cancelTimers();
}

// Takes the speaker out of the first line and leaves its text: ":bf:Hello" sets curCharacter to
// "bf" and cuts 2 + 2 characters, leaving "Hello". It rewrites the stored line and expects that
// prefix, so it must run just once per line.
void DialogueBox::cleanDialog() {
    if (dialogueList.empty()) return;
    std::string& line = dialogueList[0];
    auto pieces = StringTools::split(line, ":");
    if (pieces.size() > 1)
        curCharacter = pieces[1];
    else
        curCharacter.reset();
    int speakerLength = curCharacter ? static_cast<int>(curCharacter->size()) : 0;
    line = StringTools::trim(StringTools::substr(line, speakerLength + 2));
}

void DialogueBox::startDialogue() {
    if (dialogueList.empty()) {
        // Nothing (left) to say: the scene ends as after its last line.
        trace("dialogue box has no line to show");
        if (!isEnding) startEnding();
        return;
    }
    cleanDialog();

    if (swagDialogue) {
        swagDialogue->resetText(dialogueList[0]);
        // The typing callback holds only a weak reference, so it does nothing if the box is gone
        // by the time the line is complete.
        std::weak_ptr<Object> self = weak_from_this();
        swagDialogue->start(0.04, true, false, {}, [self] {
            auto box = std::dynamic_pointer_cast<DialogueBox>(self.lock());
            if (!box) return;
            if (box->handSelect) box->handSelect->visible = true;
            box->dialogueEnded = true;
        });
    }
    if (handSelect) handSelect->visible = false;
    // While this is false, a key press completes the typing instead of moving on.
    dialogueEnded = false;

    if (curCharacter == "bf") {
        if (portraitLeft) portraitLeft->visible = false;
        // The entrance plays only when the portrait was hidden, so several lines in a row by one
        // speaker do not repeat it. A speaker other than "bf" or "dad" leaves both portraits as
        // they are.
        if (portraitRight && !portraitRight->visible) {
            portraitRight->visible = true;
            portraitRight->animation.play("enter");
        }
    } else if (curCharacter == "dad") {
        if (portraitRight) portraitRight->visible = false;
        if (portraitLeft && !portraitLeft->visible) {
            if (song_ == "senpai") portraitLeft->visible = true;
            portraitLeft->animation.play("enter");
        }
    }

    // Called for each line shown, including the first, once the speaker and portraits are set.
    if (nextDialogueThing) nextDialogueThing();
}

void DialogueBox::update(double elapsed) {
    // Only the pixel songs build the text; any other song's box is just its veil.
    if (!swagDialogue || !dropText) {
        FlxSpriteGroup::update(elapsed);
        return;
    }

    if (song_ == "roses") {
        if (portraitLeft) portraitLeft->visible = false;
    } else if (song_ == "ridize") {
        if (portraitLeft) portraitLeft->visible = false;
        swagDialogue->color = 0xFFFFFFFF;
        dropText->color = 0xFF000000;
    }

    dropText->text = swagDialogue->text;

    if (box && box->animation.curAnim && box->animation.name() == "normalOpen" &&
        box->animation.curAnim->finished) {
        box->animation.play("normal");
        dialogueOpened = true;
    }

    // The flag makes the first line start once; later lines are started by key presses below.
    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        dialogueStarted = true;
    }

    if (FlxG::keys.justPressed.ANY) {
        if (dialogueEnded) {
            // The line on screen stays at the front of the list until the next one is wanted, so a
            // size of 1 means that the last line is showing.
            if (dialogueList.size() == 1) {
                if (!isEnding) startEnding();
            } else {
                if (!dialogueList.empty()) {
                    std::string current = dialogueList[0];
                    // The search begins at the front and looks for a copy of the front line, so it
                    // is always the first entry that is removed.
                    dialogueList.erase(std::find(dialogueList.begin(), dialogueList.end(), current));
                }
                startDialogue();
                playClick();
            }
        } else if (dialogueStarted) {
            playClick();
            swagDialogue->skip();
        }
    }

    FlxSpriteGroup::update(elapsed);
}

// Callers check isEnding first, since a second run would add another set of timers and fade twice
// as fast.
void DialogueBox::startEnding() {
    isEnding = true;
    playClick();
    if ((song_ == "senpai" || song_ == "ridize") && FlxG::sound.music) FlxG::sound.music->fadeOut(1.5, 0);

    std::weak_ptr<Object> self = weak_from_this();
    // Five ticks of 0.2 seconds take the box from 1 to 0 and the veil from 0.7 to 0 in one second.
    // finish() follows at 1.5 seconds, when the music fade is also due to end.
    timers_.push_back(std::make_shared<FlxTimer>()->start(
        0.2,
        [self](FlxTimer&) {
            auto b = std::dynamic_pointer_cast<DialogueBox>(self.lock());
            if (!b) return;
            if (b->box) b->box->alpha -= 1.0 / 5;
            if (b->bgFade) b->bgFade->alpha -= 1.0 / 5 * 0.7;
            if (b->portraitLeft) b->portraitLeft->visible = false;
            if (b->portraitRight) b->portraitRight->visible = false;
            if (b->swagDialogue) b->swagDialogue->alpha -= 1.0 / 5;
            if (b->handSelect) b->handSelect->alpha -= 1.0 / 5;
            if (b->dropText && b->swagDialogue) b->dropText->alpha = b->swagDialogue->alpha;
        },
        5));
    timers_.push_back(std::make_shared<FlxTimer>()->start(1.5, [self](FlxTimer&) {
        if (auto b = std::dynamic_pointer_cast<DialogueBox>(self.lock())) b->finish();
    }));
}

void DialogueBox::finish() {
    if (finished_) return;
    // Set before the callback, so finishThing runs only once even if it leads back here.
    finished_ = true;
    if (finishThing)
        finishThing();
    else
        trace("dialogue over, but nobody is waiting for it");
    kill();
}

// Timers are stopped before they are dropped, because clearing the list alone need not stop one
// that is still running.
void DialogueBox::cancelTimers() {
    for (auto& t : timers_)
        if (t) t->cancel();
    timers_.clear();
}

void DialogueBox::destroy() {
    if (destroyed_) return;
    // Stops the fades before the sprites they change are destroyed.
    cancelTimers();
    if (dialogue) dialogue->destroy();
    FlxSpriteGroup::destroy();
}

// song_, timers_ and finished_ are not listed, so access by name cannot change the song rules or
// the ending guard.
void reflectDialogueBox() {
    REFLECT_CLASS(DialogueBox, "DialogueBox", FlxSprite)
        .field("box", &DialogueBox::box, NullWrite::StoreNull)
        .field("curCharacter", &DialogueBox::curCharacter)
        .field("dialogue", &DialogueBox::dialogue, NullWrite::StoreNull)
        .field("dialogueList", &DialogueBox::dialogueList)
        .field("swagDialogue", &DialogueBox::swagDialogue, NullWrite::StoreNull)
        .field("dropText", &DialogueBox::dropText, NullWrite::StoreNull)
        .field("portraitLeft", &DialogueBox::portraitLeft, NullWrite::StoreNull)
        .field("portraitRight", &DialogueBox::portraitRight, NullWrite::StoreNull)
        .field("handSelect", &DialogueBox::handSelect, NullWrite::StoreNull)
        .field("bgFade", &DialogueBox::bgFade, NullWrite::StoreNull)
        .field("dialogueOpened", &DialogueBox::dialogueOpened)
        .field("dialogueStarted", &DialogueBox::dialogueStarted)
        .field("dialogueEnded", &DialogueBox::dialogueEnded)
        .field("isEnding", &DialogueBox::isEnding)
        .callbackField("finishThing", &DialogueBox::finishThing)
        .callbackField("nextDialogueThing", &DialogueBox::nextDialogueThing)
        .method("cleanDialog", &DialogueBox::cleanDialog)
        .method("startDialogue", &DialogueBox::startDialogue);
}
