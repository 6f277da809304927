// The gameplay screen drawn by the real renderer on the pack's "Tutorial": stage, characters, both rows of
// receptors and the HUD. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <memory>

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxGame.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "sprites/HealthIcon.h"

namespace {
struct GameplayWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        window = std::make_unique<PackWindow>("gameplay");
        REQUIRE_WINDOW(window->open());
        reflectGameplay();
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        PlayState::isStoryMode = false;
        Paths::setCurrentLevel("tutorial");
        PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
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
};
} // namespace

TEST_F(GameplayWindow, TutorialShowsTheStageCharactersReceptorsAndHud) {
    // The receptors have faded in 2.1 s after the countdown began.
    game->step(1.0 / 60, 150);
    Shot shot = Shot::take();
    ASSERT_EQ(shot.w, 1280);
    // Each receptor covers its column on the strum row.
    for (int i = 0; i < 8; ++i) {
        auto& r = play->strumLineNotes->members[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(r->alpha, 1);
        uint32_t behind = shot.at(static_cast<int>(r->x) - 2, static_cast<int>(r->y) + 55);
        EXPECT_GT(
            shot.differing(r->x + 20, r->y + 20, r->x + r->width - 20, r->y + r->height - 20, behind, 60),
            200);
    }
    // The health bar's two colours and the icons over it.
    const auto& bar = *play->healthBar;
    EXPECT_GT(shot.differing(bar.x, bar.y, bar.x + bar.width, bar.y + bar.height, 0x000000, 40), 2000);
    EXPECT_GT(
        shot.differing(play->iconP1->x, play->iconP1->y, play->iconP1->x + 150, play->iconP1->y + 150, 0, 40),
        1000);
    // The stage is not the clear colour anywhere near the middle.
    EXPECT_GT(shot.differing(300, 200, 1000, 500, 0x000000, 30), 100000);
}
