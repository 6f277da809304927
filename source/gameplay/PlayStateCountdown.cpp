// The five-beat countdown and the start of the music.
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/display/FlxSort.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxEase.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {
// Anchoring rfind at position 0 lets it match at the front of s and nowhere else, so "sing"
// matches "singLEFT" but not "missing".
bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
// Goes by the animation's name, so an animation counts as singing for as long as it is the current
// one, even once its last frame is reached.
bool singing(const Character& c) {
    return startsWith(c.animation.name(), "sing");
}
// Tweens alpha from its current value up to 1. startSong() uses it on the time display, which
// create() leaves at alpha 0. A null sprite is skipped.
void fadeIn(const std::shared_ptr<FlxSprite>& s, double duration, EaseFunction ease) {
    if (!s) return;
    FlxTween::tween<FlxSprite>(
        s, {{[](FlxSprite& x) { return x.alpha; }, [](FlxSprite& x, double v) { x.setAlpha(v); }, 1.0}},
        duration, {.ease = ease});
}
} // namespace

void PlayState::startCountdown() {
    // Dialogue, cutscenes and startSongIntro() can each lead here, and a second run would generate
    // the arrows again. The flag is set further down, after the script check, so a countdown that
    // a script stopped can still be started by a later call.
    if (startedCountdown) return;
    inCutscene = false;
    // A script that stops the countdown leaves no arrows and no timer behind, but inCutscene is
    // already cleared by then.
    if (Judgement::isStop(callOnLuas("onStartCountdown"))) return;

    generateStaticArrows(0);
    generateStaticArrows(1);
    for (int i = 0; i < playerStrums->length(); ++i) {
        auto& r = playerStrums->members[static_cast<size_t>(i)];
        if (!r) continue;
        // Scripts get the resting position of each arrow under an indexed name, such as
        // defaultPlayerStrumX0 for the first.
        setOnLuas("defaultPlayerStrumX" + std::to_string(i), r->x);
        setOnLuas("defaultPlayerStrumY" + std::to_string(i), r->y);
    }
    for (int i = 0; i < opponentStrums->length(); ++i) {
        auto& r = opponentStrums->members[static_cast<size_t>(i)];
        if (!r) continue;
        setOnLuas("defaultOpponentStrumX" + std::to_string(i), r->x);
        setOnLuas("defaultOpponentStrumY" + std::to_string(i), r->y);
        // With middle scroll the opponent's arrows still exist and their positions still reach the
        // scripts; they are just not drawn.
        if (ClientPrefs::middleScroll) r->visible = false;
    }

    startedCountdown = true;
    // Five beats before zero, to match the five loops of the timer below. At 120 BPM a beat is 500
    // ms, so the position starts at -2500 and the timer fires every 0.5 s.
    Conductor::songPosition = -Conductor::crochet * 5;
    setOnLuas("startedCountdown", true);

    countdownTick_ = 0;
    // The state owns the timer and the timer owns the callback, so a strong pointer here would
    // form a cycle and keep the state alive.
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    startTimer = std::make_shared<FlxTimer>();
    startTimer->start(
        Conductor::crochet / 1000,
        [self](FlxTimer& timer) {
            auto ps = self.lock();
            if (!ps) return;
            const int loopsLeft = timer.loopsLeft();
            // A script may write 0; a dance every beat is the nearest sense.
            const int speed = ps->gfSpeed < 1 ? 1 : ps->gfSpeed;
            // The clamp above also prevents a modulo by zero. With a speed of 2 she dances when
            // loopsLeft is 4, 2 or 0.
            if (loopsLeft % speed == 0) ps->gf->dance();
            auto& bf = *ps->boyfriend;
            auto& d1 = *ps->dad;
            auto& d2 = *ps->dad2;
            if (loopsLeft % 2 == 0) {
                if (!singing(bf) && !bf.specialAnim) bf.dance();
                // dad and dad2 move as a pair: if either one is singing or in a special animation,
                // neither dances, which keeps them in step.
                if (!singing(d1) && !singing(d2) && !d1.specialAnim && !d2.specialAnim) {
                    d1.dance();
                    d2.dance();
                }
            } else if (d1.danceIdle && d2.danceIdle && !d1.specialAnim && !d2.specialAnim &&
                       !startsWith(d1.curCharacter, "gf") && !startsWith(d2.curCharacter, "gf") &&
                       !singing(d1) && !singing(d2)) {
                // On odd beats the pair dances only if both have danceIdle set and neither name
                // starts with "gf", on top of the conditions for even beats.
                d1.dance();
                d2.dance();
            }

            std::vector<std::string> images = {"ready", "set", "go"};
            std::string suffix;
            bool aa = ClientPrefs::globalAntialiasing;
            for (const char* key : {"default", "school", "schoolEvil"}) {
                // The match is exact. On "school" the pixel images are chosen and the sounds
                // become "intro3-pixel" and so on; a stage such as "vornhallow" matches no key and
                // keeps the plain images and an empty suffix.
                if (curStage != key) continue;
                if (std::string(key) == "default")
                    images = {"ready", "set", "go"};
                else
                    images = {"weeb/pixelUI/ready-pixel", "weeb/pixelUI/set-pixel",
                              "weeb/pixelUI/date-pixel"};
                suffix = "-pixel";
            }
            // Smoothing would blur the enlarged pixel art, so these two stages override the
            // player's setting.
            if (curStage == "school" || curStage == "schoolEvil") aa = false;

            // Captures by reference, which holds because it is called only within this timer
            // callback. What outlives the callback, the tween's completion, captures the sprite by
            // value.
            auto show = [&](const std::string& image) {
                auto s = std::make_shared<FlxSprite>();
                s->loadGraphic(Paths::image(image));
                s->setScrollFactor(0, 0);
                if (startsWith(curStage, "school")) {
                    s->setGraphicSize(stdInt(s->width * daPixelZoom));
                    // The hitbox has to take on the scaled size before screenCenter() reads it, or
                    // the image would be centred by its unscaled size.
                    s->updateHitbox();
                }
                s->screenCenter(FlxAxes::XY);
                s->antialiasing = aa;
                ps->add(s);
                // The offset is applied before the tween reads s->y as its target, so the image
                // rests 100 pixels below the centre while its alpha falls to 0 over one beat.
                s->y += 100;
                FlxTween::tween<FlxSprite>(
                    s,
                    {{&FlxSprite::y, s->y},
                     {[](FlxSprite& x) { return x.alpha; }, [](FlxSprite& x, double v) { x.setAlpha(v); },
                      0.0}},
                    Conductor::crochet / 1000,
                    {.ease = FlxEase::cubeInOut, .onComplete = [s](FlxTween&) { s->destroy(); }});
            };
            static const char* const SOUNDS[4] = {"intro3", "intro2", "intro1", "introGo"};
            const int tick = ps->countdownTick_;
            // Tick 0 has a sound but no image, ticks 1 to 3 show images 0 to 2 with their sounds,
            // and tick 4 has neither, though it still reaches the scripts.
            if (tick >= 1 && tick <= 3) show(images[static_cast<size_t>(tick - 1)]);
            if (tick >= 0 && tick <= 3) FlxG::sound.play(Paths::sound(SOUNDS[tick] + suffix), 0.6);

            ps->callOnLuas("onCountdownTick", {tick});
            if (ps->generatedMusic)
                ps->notes->sort(&FlxSort::byY<std::shared_ptr<Note>>,
                                ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);
            // Raised last, so the image, the sound and the script callback of one beat all see the
            // same number, from 0 to 4.
            ++ps->countdownTick_;
        },
        5);
}

void PlayState::startSong() {
    startingSong = false;
    reserveHitEffects();
    // Frame timing restarts from the present moment, so time spent before the song is not counted
    // into it. Without a game object it falls back to 0.
    previousFrameTime = FlxG::game ? FlxG::game->ticks() : 0;
    lastReportedPlayheadPosition = 0;
    // Looping is off, so the track comes to an end and onComplete can lead to finishSong().
    auto music = FlxG::sound.playMusic(Paths::inst(SONG.get("song").asString()), 1, false);
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    // The sound front end holds the music and may outlast this state; the callback then does
    // nothing.
    music->onComplete = [self] {
        if (auto ps = self.lock()) ps->finishSong();
    };
    vocals->play();
    // If the game is paused when the song starts, both tracks are halted straight away so that
    // neither runs ahead of the other.
    if (paused) {
        music->pause();
        vocals->pause();
    }
    songLength = music->length();
    fadeIn(timeBarBG, 0.5, FlxEase::circOut);
    fadeIn(timeBar, 0.5, FlxEase::circOut);
    fadeIn(timeTxt, 0.5, FlxEase::circOut);
    DiscordClient::changePresence(detailsText, displaySongName + " (" + storyDifficultyText + ")",
                                  iconP2->getCharacter(), true, songLength);
    // Set before onSongStart is called, so a script can read the length in that callback.
    setOnLuas("songLength", songLength);
    callOnLuas("onSongStart");
}
