/*
 * Builds a two-button screen whose state is one flag, replaySelect. create() stops the music,
 * makes the background, the animated figure and both buttons, then calls changeThing() once to set
 * the first highlight. After that update() flips the flag on left or right, and on accept reads it
 * to pick the next screen. The buttons only mirror the flag, so a change made to it outside
 * changeThing() would leave the wrong one lit.
 */
#include "gameplay/GitarooPause.h"

#include "core/Controls.h"
#include "core/GameState.h"
#include "core/Paths.h"
#include "core/Screens.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"

double GitarooPause::chance = 0.1;

namespace {

// A button showing one frame of "selected": 0 plain, 1 highlighted.
std::shared_ptr<FlxSprite> button(double x, double y, const std::string& plain, const std::string& lit) {
    auto b = std::make_shared<FlxSprite>(x, y);
    b->setFrames(Paths::getSparrowAtlas("pauseAlt/pauseUI"));
    // Rate 0 without looping holds the animation on whatever frame showFrame() sets. The plain
    // frame goes in first and the lit one is appended, which makes them indices 0 and 1.
    b->animation.addByPrefix("selected", plain, 0, false);
    b->animation.appendByPrefix("selected", lit);
    b->animation.play("selected");
    return b;
}

void showFrame(const std::shared_ptr<FlxSprite>& b, int frame) {
    // A sheet without the highlighted frame keeps the plain one.
    if (b && b->animation.curAnim && frame < b->animation.curAnim->numFrames())
        b->animation.curAnim->setCurFrame(frame);
}

} // namespace

void GitarooPause::create() {
    if (FlxG::sound.music) FlxG::sound.music->stop();

    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("pauseAlt/pauseBG"));
    add(bg);

    auto bf = std::make_shared<FlxSprite>(0, 30);
    bf->setFrames(Paths::getSparrowAtlas("pauseAlt/bfLol"));
    bf->animation.addByPrefix("lol", "funnyThing", 13);
    bf->animation.play("lol");
    add(bf);
    bf->screenCenter(FlxAxes::X);

    replayButton = button(FlxG::width * 0.28, FlxG::height * 0.7, "bluereplay", "yellowreplay");
    add(replayButton);
    cancelButton = button(FlxG::width * 0.58, replayButton->y, "bluecancel", "cancelyellow");
    add(cancelButton);

    // replaySelect starts false, so this first flip makes it true and the screen opens with replay
    // lit. It comes after both buttons are built, since showFrame() skips a null one.
    changeThing();

    MusicBeatState::create();
}

void GitarooPause::update(double elapsed) {
    if (auto c = controls()) {
        if (c->UI_LEFT_P() || c->UI_RIGHT_P()) changeThing();
        if (c->ACCEPT()) {
            if (replaySelect) {
                MusicBeatState::switchState(Screens::make("PlayState"));
            } else {
                // Leaving for the main menu clears the run's shared flags and death count; the
                // replay branch leaves them as they are.
                GameState::usedPractice = false;
                GameState::changedDifficulty = false;
                GameState::seenCutscene = false;
                GameState::deathCounter = 0;
                GameState::cpuControlled = false;
                MusicBeatState::switchState(Screens::make("MainMenuState"));
                FlxG::sound.playMusic(Paths::music("freakyMenu"));
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void GitarooPause::changeThing() {
    replaySelect = !replaySelect;
    showFrame(cancelButton, replaySelect ? 0 : 1);
    showFrame(replayButton, replaySelect ? 1 : 0);
}

void reflectGitarooPause() {
    REFLECT_CLASS(GitarooPause, "GitarooPause", MusicBeatState)
        .field("replayButton", &GitarooPause::replayButton)
        .field("cancelButton", &GitarooPause::cancelButton)
        .field("replaySelect", &GitarooPause::replaySelect)
        .method("changeThing", &GitarooPause::changeThing)
        .instantiable();
}
