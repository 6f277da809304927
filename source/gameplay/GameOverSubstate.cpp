/*
 * Runs the death screen: the constructor plays the first death animation and parks the camera, and
 * update then waits on that animation to start the camera pan and the looping music. Confirming
 * leads through a timer and a camera fade to a new PlayState, while going back switches to a menu
 * at once. The two can overlap, so a flag set on going back cancels the pending retry.
 */
#include "gameplay/GameOverSubstate.h"

#include "core/Conductor.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/GameState.h"
#include "core/LoadingState.h"
#include "core/MusicBeatState.h"
#include "core/Paths.h"
#include "core/Screens.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxObject.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "sprites/Character.h"

GameOverSubstate::GameOverSubstate(double x, double y, double, double) {
    std::string daBf = "bf";
    if (PlayState::curStage == "school" || PlayState::curStage == "schoolEvil") {
        // The suffix is added to the names of the loss sound, the loop and the ending music, so
        // each needs a "-pixel" version.
        stageSuffix = "-pixel";
        daBf = "bf-pixel-dead";
    }

    Conductor::songPosition = 0;

    bf = std::make_shared<Boyfriend>(x, y, daBf);
    add(bf);

    FlxPoint mid = bf->getGraphicMidpoint();
    camFollow = FlxPoint(mid.x, mid.y);

    FlxG::sound.play(Paths::sound("tmb_loss_sfx" + stageSuffix));
    Conductor::changeBPM(100);

    if (FlxG::camera) {
        // Reset before camFollowPos is placed at the middle of the view, so the later follow
        // starts from what is on screen. A 1280x720 camera gives (640, 360).
        FlxG::camera->scroll.set(0, 0);
        FlxG::camera->follow(nullptr);
    }

    bf->playAnim("firstDeath");

    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    if (FlxG::camera)
        camFollowPos->setPosition(FlxG::camera->scroll.x + FlxG::camera->width / 2.0,
                                  FlxG::camera->scroll.y + FlxG::camera->height / 2.0);
    add(camFollowPos);
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);

    if (updateCamera) {
        // Covers a share of the remaining distance: at 60 updates a second, 0.6 / 60 = 1% each
        // time. The bound stops a very long frame from overshooting the target.
        const double t = CoolUtil::boundTo(elapsed * 0.6, 0, 1);
        camFollowPos->setPosition(camFollowPos->x + (camFollow.x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow.y - camFollowPos->y) * t);
    }

    if (auto c = controls()) {
        if (c->ACCEPT()) endBullshit();
        if (c->BACK()) {
            // A confirm may already have its timer or fade running; this flag makes the fade's
            // callback give up instead of leaving the menu for PlayState.
            leftForMenu_ = true;
            if (FlxG::sound.music) FlxG::sound.music->stop();
            GameState::deathCounter = 0;
            GameState::seenCutscene = false;
            MusicBeatState::switchState(
                Screens::make(GameState::isStoryMode ? "StoryMenuState" : "FreeplayState"));
            FlxG::sound.playMusic(Paths::music("freakyMenu"));
        }
    }

    // Confirming switches to "deathConfirm", so this block stops running and the loop cannot start
    // over the ending music. A confirm before frame 12 also leaves the camera where it is.
    if (bf->animation.name() == "firstDeath" && bf->animation.curAnim) {
        if (bf->animation.curAnim->curFrame == 12 && FlxG::camera) {
            FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
            updateCamera = true;
        }
        // The animation stays finished on later updates; startedDeath keeps the music from
        // restarting on each of them.
        if (bf->animation.curAnim->finished && !bf->startedDeath) {
            coolStartDeath();
            bf->startedDeath = true;
        }
    }

    if (FlxG::sound.music && FlxG::sound.music->playing())
        Conductor::songPosition = FlxG::sound.music->time();
}

void GameOverSubstate::endBullshit() {
    // Further presses during the wait would otherwise start more timers and fades.
    if (isEnding) return;
    isEnding = true;
    bf->playAnim("deathConfirm", true);
    if (FlxG::sound.music) FlxG::sound.music->stop();
    FlxG::sound.play(Paths::music("gameOverEnd" + stageSuffix));
    // A weak reference, so the timer does not keep a closed screen alive. The retry comes 0.7 + 2
    // = 2.7 s after the confirm.
    std::weak_ptr<GameOverSubstate> self = std::static_pointer_cast<GameOverSubstate>(shared_from_this());
    std::make_shared<FlxTimer>()->start(0.7, [self](FlxTimer&) {
        if (!FlxG::camera) return;
        FlxG::camera->fade(FlxColor::BLACK, 2, false, [self] {
            // Gone with its screen, or left by back: the retry is stale.
            auto over = self.lock();
            if (!over || over->leftForMenu_) return;
            LoadingState::loadAndSwitchState(Screens::make("PlayState"));
        });
    });
}

void GameOverSubstate::coolStartDeath(double volume) {
    FlxG::sound.playMusic(Paths::music("gameOver" + stageSuffix), volume);
}

void reflectGameOverSubstate() {
    REFLECT_CLASS(GameOverSubstate, "GameOverSubstate", MusicBeatSubstate)
        .field("bf", &GameOverSubstate::bf)
        .field("camFollow", &GameOverSubstate::camFollow)
        .field("camFollowPos", &GameOverSubstate::camFollowPos)
        .field("updateCamera", &GameOverSubstate::updateCamera)
        .field("stageSuffix", &GameOverSubstate::stageSuffix)
        .field("isEnding", &GameOverSubstate::isEnding)
        .method("endBullshit", &GameOverSubstate::endBullshit)
        .method("coolStartDeath", &GameOverSubstate::coolStartDeath);
}
