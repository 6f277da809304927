// Free play and the credits drawn by the real renderer over the asset pack. Set MORRIK_SHOT_DIR to keep the
// screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <memory>

#include "core/PlayerSettings.h"
#include "frontend/CreditsState.h"
#include "frontend/FreeplayState.h"
#include "platform/app/FlxGame.h"

namespace {
struct MenuScreensWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;

    void SetUp() override {
        window =
            std::make_unique<PackWindow>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!window->open()) GTEST_SKIP() << "no display";
        PlayerSettings::init();
    }
    void TearDown() override {
        game.reset();
        FreeplayState::destroyFreeplayVocals();
        window.reset();
    }
};
} // namespace

TEST_F(MenuScreensWindow, FreePlayShowsItsRowsIconsScoreBoxAndTintedBackground) {
    game = std::make_unique<FlxGame>(1280, 720, [] { return std::make_shared<FreeplayState>(); });
    game->step(1.0 / 60, 120);
    Shot shot = Shot::take();
    ASSERT_EQ(shot.w, 1280);
    // The greyscale background takes the first row's purple.
    uint32_t c = shot.at(640, 600);
    EXPECT_GT(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF)) << std::hex << c;
    // The score box darkens the top right corner; the row text stands out from the background.
    EXPECT_LT(shot.brightness(1275, 30), shot.brightness(1275, 200));
    EXPECT_GT(shot.differing(90, 330, 600, 420, c, 120), 500);
}

TEST_F(MenuScreensWindow, TheCreditsShowTheSelectedPersonWithPictureAndDescription) {
    game = std::make_unique<FlxGame>(1280, 720, [] { return std::make_shared<CreditsState>(); });
    game->step(1.0 / 60, 120);
    Shot shot = Shot::take();
    ASSERT_EQ(shot.w, 1280);
    uint32_t c = shot.at(20, 400);
    EXPECT_GT(shot.differing(250, 600, 1030, 640, c, 150), 300) << "the description line";
}
