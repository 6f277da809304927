// The pause menu over the frozen song and the death loop, drawn by the real renderer on the pack's
// "Tutorial". Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <memory>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "gameplay/GameOverSubstate.h"
#include "gameplay/GitarooPause.h"
#include "gameplay/PauseSubState.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxGame.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "sprites/Alphabet.h"
#include "sprites/Character.h"

namespace {
struct OverlaysWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        window =
            std::make_unique<PackWindow>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!window->open()) GTEST_SKIP() << "no display";
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        PlayState::isStoryMode = false;
        PlayState::practiceMode = false;
        PlayState::deathCounter = 0;
        GitarooPause::chance = 0;
        Paths::setCurrentLevel("tutorial");
        PlayerSettings::init();
        PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
        play = std::make_shared<PlayState>();
        game = std::make_unique<FlxGame>(1280, 720, [this] { return play; });
    }
    void TearDown() override {
        FlxG::keys.releaseKey(FlxKey::ENTER);
        GitarooPause::chance = 0.1;
        game.reset();
        play.reset();
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        window.reset();
    }
    void frames(int n) { game->step(1.0 / 60, n); }
};
} // namespace

TEST_F(OverlaysWindow, ThePauseMenuDarkensTheSongAndListsItsRows) {
    while (Conductor::songPosition < 3000)
        frames(1);
    Shot before = Shot::take();
    FlxG::keys.pressKey(FlxKey::ENTER);
    frames(1);
    FlxG::keys.releaseKey(FlxKey::ENTER);
    auto pause = std::dynamic_pointer_cast<PauseSubState>(play->subState);
    ASSERT_TRUE(pause);
    // The backdrop and the texts have run their tweens, the rows have eased into place.
    frames(90);
    Shot shot = Shot::take();
    // Darker than the song behind it, away from the rows and texts.
    EXPECT_LT(shot.brightness(900, 400) + shot.brightness(1100, 600),
              (before.brightness(900, 400) + before.brightness(1100, 600)) * 6 / 10 + 10);
    // The selected row stands at 48 % of the height, from x 90; the others lower and further right.
    auto& rows = pause->grpMenuShit->members;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NEAR(rows[0]->y, 720 * 0.48, 3);
    EXPECT_NEAR(rows[0]->x, 90, 3);
    EXPECT_GT(shot.differing(rows[0]->x, rows[0]->y, rows[0]->x + rows[0]->width,
                             rows[0]->y + rows[0]->height, 0x000000, 90),
              500);
    // The song's name in the upper right.
    EXPECT_GT(shot.differing(900, 20, 1270, 52, 0x000000, 200), 100);
}

TEST_F(OverlaysWindow, DeathShowsTheCharacterAloneInItsLoop) {
    while (Conductor::songPosition < 3000)
        frames(1);
    play->health = 0;
    frames(1);
    auto over = std::dynamic_pointer_cast<GameOverSubstate>(play->subState);
    ASSERT_TRUE(over);
    for (int i = 0; i < 600 && over->bf->animation.name() != "deathLoop"; ++i)
        frames(1);
    ASSERT_EQ(over->bf->animation.name(), "deathLoop");
    frames(30);
    Shot shot = Shot::take();
    // The character is drawn; the stage and the HUD are not.
    FlxPoint at = over->bf->getScreenPosition();
    EXPECT_GT(shot.differing(at.x, at.y, at.x + over->bf->width, at.y + over->bf->height, 0x000000, 60),
              2000);
    EXPECT_LT(shot.differing(0, 0, 1280, 120, 0x000000, 30), 2000);
}
