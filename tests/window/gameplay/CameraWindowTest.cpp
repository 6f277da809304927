// The gameplay camera in a real window: it glides from the opponent to the player when the section changes
// hands, and bumps its zoom on every fourth beat. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cmath>
#include <memory>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxGame.h"
#include "platform/camera/FlxCamera.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "sprites/Character.h"

namespace {
// Three sections at 100 beats per minute (2.4 s each): opponent, player, opponent.
Dynamic swingChart() {
    Dynamic notes = Dynamic::array();
    for (bool mustHit : {false, true, false}) {
        // The opponent's first note lets the camera bump.
        Dynamic entries = mustHit ? Dynamic::array() : Dynamic::array({Dynamic::array({500, 0, 0, 0})});
        notes.push(
            Dynamic::record({{"sectionNotes", entries}, {"mustHitSection", mustHit}, {"lengthInSteps", 16}}));
    }
    return Dynamic::record({{"song", "tutorial"},
                            {"notes", notes},
                            {"bpm", 100.0},
                            {"needsVoices", false},
                            {"speed", 1.0},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

// Summed per-pixel difference between two shots over the middle of the screen, sampled every 4 pixels.
long difference(const Shot& a, const Shot& b) {
    long d = 0;
    for (int y = 100; y < 620; y += 4)
        for (int x = 100; x < 1180; x += 4)
            d += std::abs(a.brightness(x, y) - b.brightness(x, y));
    return d;
}

struct CameraWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        window = std::make_unique<PackWindow>("gameplay camera");
        if (!window->open()) GTEST_SKIP() << "no display";
        // The song clock follows the audio; a silent one that advances with the frames keeps the beats where
        // the steps put them however slowly a loaded machine draws.
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        ClientPrefs::camZooms = true;
        PlayState::isStoryMode = false;
        Paths::setCurrentLevel("tutorial");
        PlayState::SONG = swingChart();
        play = std::make_shared<PlayState>();
        game = std::make_unique<FlxGame>(1280, 720, [this] { return play; });
    }
    void TearDown() override {
        game.reset();
        play.reset();
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        window.reset();
    }
    // Steps to a song time, in milliseconds from the start of the music.
    void stepTo(double ms) {
        // The countdown runs five beats (3 s) first.
        while (play->curStep < 0 || play->startingSong || Conductor::songPosition < ms)
            game->step(1.0 / 60, 1);
    }
};
} // namespace

TEST_F(CameraWindow, TheCameraSwingsBetweenTheSingersAndBumpsOnTheBeat) {
    // Late in the opponent's section the camera has settled on the opponent.
    stepTo(2100);
    const double onOpponent = FlxG::camera->scroll.x;
    Shot opponent = Shot::take();

    // Late in the player's section it has glided over to the player, further right on this stage.
    stepTo(4500);
    const double onPlayer = FlxG::camera->scroll.x;
    Shot player = Shot::take();
    EXPECT_GT(onPlayer - onOpponent, 100) << "the camera moved right, toward the player";
    EXPECT_GT(difference(opponent, player), 200000) << "the view changed with the camera";

    // Beat 8 (4.8 s) bumps the zoom, which eases back over the next frames.
    // Frame by frame: the clock follows the audio, so on a busy machine one frame can span a whole beat.
    while (play->curBeat < 8)
        game->step(1.0 / 60, 1);
    game->step(1.0 / 60, 1); // the beat is counted from the clock of the frame before
    const double bumped = FlxG::camera->zoom;
    Shot bump = Shot::take();
    game->step(1.0 / 60, 20);
    const double settled = FlxG::camera->zoom;
    Shot rest = Shot::take();
    EXPECT_GT(bumped - play->defaultCamZoom, 0.012);
    EXPECT_LT(settled - play->defaultCamZoom, (bumped - play->defaultCamZoom) / 2)
        << "a third of a second later";
    EXPECT_GT(difference(bump, rest), 20000) << "the bump shows as a zoom of the whole view";
}
