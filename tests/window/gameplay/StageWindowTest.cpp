// The stage of "The-Vornhallow" in a real window: after its switch to the wide present-day stage, the stage
// pictures fill the whole view at the stage's own zoom wherever the camera rests on a singer. Set
// MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxGame.h"
#include "platform/camera/FlxCamera.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "sprites/Character.h"

namespace {
// A colour no stage picture uses: whatever shows it is view the stage leaves uncovered.
constexpr uint32_t kUncovered = 0xFF00FF;

struct StageWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        window = std::make_unique<PackWindow>("stage cover");
        if (!window->open()) GTEST_SKIP() << "no display";
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        // The beat bumps only ever zoom in; without them the view stays at its widest.
        ClientPrefs::camZooms = false;
        PlayState::isStoryMode = false;
        PlayState::cpuControlled = true;
        // A jump ahead misses notes; the song goes on regardless.
        PlayState::practiceMode = true;
    }
    void TearDown() override {
        game.reset();
        play.reset();
        PlayState::SONG = Dynamic();
        PlayState::cpuControlled = false;
        PlayState::practiceMode = false;
        ClientPrefs::camZooms = true;
        Paths::currentLevel.reset();
        window.reset();
    }
    void start(const std::string& song, const std::string& level) {
        Paths::setCurrentLevel(level);
        PlayState::SONG = Song::loadFromJson(song, song);
        play = std::make_shared<PlayState>();
        game = std::make_unique<FlxGame>(1280, 720, [this] { return play; });
        while (play->curStep < 0 || play->startingSong || !FlxG::sound.music)
            game->step(1.0 / 60, 1);
    }
    void pastTheFlash() {
        for (int i = 0; i < 300 && FlxG::camera->flashing(); ++i)
            game->step(1.0 / 60, 1);
        ASSERT_FALSE(FlxG::camera->flashing());
    }
    // With the camera resting on every opponent the chart changes to and on the player, at the stage's own
    // zoom, no pixel shows the view's background.
    void expectCoveredOnEverySinger() {
        // The camera now rests where it is put. The darkening vignette is no backing and the HUD no stage,
        // so neither is looked at.
        play->isCameraOnForcedPos = true;
        play->stagevignette->setVisible(false);
        play->camHUD->alpha = 0;
        FlxG::camera->bgColor = 0xFF000000 | kUncovered;
        struct Rest {
            std::string who;
            bool isDad;
        };
        std::vector<Rest> rests;
        for (auto& [name, c] : play->dadMap)
            rests.push_back({name, true});
        rests.push_back({play->dad->curCharacter, true});
        rests.push_back({"the player", false});
        for (auto& r : rests) {
            if (r.isDad) play->triggerEventNote("Change Character", "1", r.who);
            play->moveCamera(r.isDad);
            play->snapCamFollowToPos(play->camFollow.x, play->camFollow.y);
            FlxG::camera->zoom = play->defaultCamZoom;
            game->step(1.0 / 60, 2);
            ASSERT_NEAR(FlxG::camera->zoom, play->defaultCamZoom, 0.001);
            Shot shot = Shot::take();
            EXPECT_EQ(uncovered(shot), 0) << "with the camera on " << r.who;
        }
    }
    // Pixels of the shot showing the view's own background.
    static int uncovered(const Shot& s) { return s.w * s.h - s.differing(0, 0, s.w, s.h, kUncovered, 40); }
};
} // namespace

TEST_F(StageWindow, ThePresentStageOfTheVornhallowFillsTheViewOnEverySinger) {
    start("the-vornhallow", "week1");
    // Straight on to the switch to the present-day stage (step 112, 11.2 s at 150 beats a minute).
    FlxG::sound.music->setTime(11300);
    while (play->curStep < 112)
        game->step(1.0 / 60, 1);
    pastTheFlash();
    ASSERT_DOUBLE_EQ(play->defaultCamZoom, 0.45);
    expectCoveredOnEverySinger();
}

TEST_F(StageWindow, TheTutorialStageFillsTheViewOnEverySinger) {
    start("tutorial", "tutorial");
    ASSERT_DOUBLE_EQ(play->defaultCamZoom, 0.65);
    expectCoveredOnEverySinger();
}
