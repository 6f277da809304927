// Song intros and dialogue before the countdown.
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxColor.h"
#include "platform/display/FlxSprite.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "sprites/DialogueBox.h"
#include "sprites/DialogueBoxQuorl.h"

// Holds the countdown back while a dialogue or an opening scene plays. One path builds a dialogue
// box from a list of lines and gives it two callbacks, one that reports each advance to the
// scripts with a running count and one that starts the countdown. The other takes a finished box,
// waits out a stepped fade from black and then shows the box, with a longer animated scene first
// for "ridize". Without a box it starts the countdown itself. Callbacks that use the state hold it
// weakly and stop if it is gone.
void PlayState::startNextDialogue() {
    ++dialogueCount;
    callOnLuas("onNextDialogue", {dialogueCount});
}

void PlayState::dialogueIntro(const Dynamic& dialogueFile, const Dynamic& song) {
    inCutscene = true;
    CoolUtil::precacheSound("dialogue");
    CoolUtil::precacheSound("dialogueClose");
    std::vector<std::string> lines;
    for (size_t i = 0; i < dialogueFile.size(); ++i)
        lines.push_back(dialogueFile.at(i).asString());
    std::optional<std::string> music;
    // A null song leaves the optional empty, so the box can tell no music from a name.
    if (!song.isNull()) music = song.asString();
    auto box = std::make_shared<DialogueBoxQuorl>(std::move(lines), music);
    box->setScrollFactor(0, 0);
    // The state is given the box and the box keeps these callbacks, so a strong pointer in them
    // could close a cycle that never frees either.
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    box->finishThing = [self] {
        auto ps = self.lock();
        if (!ps) return;
        // A dialogue shown mid-song would otherwise leave the cutscene flag on for the rest of it.
        if (ps->startedCountdown) ps->inCutscene = false;
        ps->startCountdown();
    };
    box->nextDialogueThing = [self] {
        if (auto ps = self.lock()) ps->startNextDialogue();
    };
    box->setCameras({camHUD});
    add(box);
}

namespace {
// An opaque sheet two screens wide and high, starting 100 pixels up and left so that it overlaps
// the edges. The zero scroll factor keeps it in place when the camera moves.
std::shared_ptr<FlxSprite> cover(uint32_t colour) {
    auto s = std::make_shared<FlxSprite>(-100, -100);
    s->makeGraphic(FlxG::width * 2, FlxG::height * 2, colour);
    s->setScrollFactor(0, 0);
    return s;
}
} // namespace

void PlayState::schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox) {
    inCutscene = true;
    auto black = cover(0xFF000000);
    add(black);
    auto red = cover(0xFFFF1B31);

    auto senpaiEvil = std::make_shared<FlxSprite>();
    senpaiEvil->setFrames(Paths::getSparrowAtlas("weeb/senpaiCrazy"));
    senpaiEvil->animation.addByPrefix("idle", "Senpai Pre Explosion", 24, false);
    senpaiEvil->setGraphicSize(stdInt(senpaiEvil->width * 6));
    senpaiEvil->setScrollFactor(0, 0);
    // The hitbox is refreshed after scaling and before centring, because screenCenter works from
    // the width and height. The shift of 300 is then applied to the centred position.
    senpaiEvil->updateHitbox();
    senpaiEvil->screenCenter();
    senpaiEvil->x += 300;

    const std::string song = StringTools::toLowerCase(SONG.get("song").asString());
    if (song == "roses" || song == "ridize") {
        // The sheet goes at once for these songs, but the timer below still counts its alpha down,
        // so the wait before the dialogue is the same.
        remove(black, true);
        if (song == "ridize") {
            add(red);
            if (camHUD) camHUD->visible = false;
        }
    }

    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    std::make_shared<FlxTimer>()->start(0.3, [self, black, red, senpaiEvil, dialogueBox,
                                              song](FlxTimer& tmr) {
        auto ps = self.lock();
        if (!ps) return;
        // From alpha 1, six ticks leave 0.10 and the seventh ends the fade, about 2.1 seconds in
        // all.
        black->setAlpha(black->alpha - 0.15);
        if (black->alpha > 0) {
            tmr.reset(0.3);
            return;
        }
        if (!dialogueBox) {
            ps->startCountdown();
        } else if (song == "ridize") {
            ps->add(senpaiEvil);
            senpaiEvil->setAlpha(0);
            std::make_shared<FlxTimer>()->start(0.3, [self, red, senpaiEvil, dialogueBox](FlxTimer& swag) {
                auto ps = self.lock();
                if (!ps) return;
                // The same stepping upwards: 0.90 after six ticks, and the seventh reaches full
                // alpha and starts the animation.
                senpaiEvil->setAlpha(senpaiEvil->alpha + 0.15);
                if (senpaiEvil->alpha < 1) {
                    swag.reset();
                    return;
                }
                senpaiEvil->animation.play("idle");
                // Shared through a pointer because the lambda is copied into the sound callback.
                // Whichever call comes first does the work, and a second one returns.
                auto done = std::make_shared<bool>(false);
                auto ended = [self, red, senpaiEvil, dialogueBox, done] {
                    auto ps = self.lock();
                    if (!ps || *done) return;
                    *done = true;
                    // A short sound would otherwise let the later fade-out leave the camera white.
                    if (ps->introFadeTimer_) ps->introFadeTimer_->cancel();
                    ps->remove(senpaiEvil, true);
                    ps->remove(red, true);
                    // Clears the white almost at once. The final true forces it over a fade still
                    // in progress, and the box and the HUD appear when it completes.
                    FlxG::camera->fade(
                        FlxColor::WHITE, 0.01, true,
                        [self, dialogueBox] {
                            auto ps = self.lock();
                            if (!ps) return;
                            ps->add(dialogueBox);
                            if (ps->camHUD) ps->camHUD->visible = true;
                        },
                        true);
                };
                // Fades to white from 3.2 to 4.8 seconds. It is kept in a member so that ended can
                // cancel it, and set before the sound starts because ended may run straight away.
                ps->introFadeTimer_ = std::make_shared<FlxTimer>()->start(
                    3.2, [](FlxTimer&) { FlxG::camera->fade(FlxColor::WHITE, 1.6, false); });
                auto sound = FlxG::sound.play(Paths::sound("Senpai_Dies"), 1, false, nullptr, true, ended);
                // A sound that did not load never ends: the scene goes on at once.
                if (!sound || sound->length() <= 0) ended();
            });
        } else {
            ps->add(dialogueBox);
        }
        ps->remove(black, true);
    });
}
