// The wipe's geometry and its callback rules.
#include <gtest/gtest.h>

#include "core/CustomFadeTransition.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/tween/FlxTween.h"

namespace {

// Sets a 1280x720 screen, which the expected positions below are worked out from. The callback
// captures this fixture and the tweens sit in a global manager, so both are cleared after each
// test and nothing can fire into a fixture that is gone.
struct FadeFixture : ::testing::Test {
    int finished = 0;
    void SetUp() override {
        FlxG::width = 1280;
        FlxG::height = 720;
        FlxG::camera = std::make_shared<FlxCamera>();
        FlxTween::globalManager.clear();
        CustomFadeTransition::finishCallback = [this] { ++finished; };
    }
    void TearDown() override {
        FlxTween::globalManager.clear();
        CustomFadeTransition::finishCallback = nullptr;
        FlxG::camera = nullptr;
    }
    // Advances the tweens in whole 60 fps frames; the added 0.5 rounds the count, so 0.35 seconds
    // gives 21 frames even if the product lands just under 21.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            FlxTween::globalManager.update(1.0 / 60);
    }
};

using Fade = FadeFixture;

// The size is the screen divided by the zoom, with the zoom held between 0.05 and 1. At 0.5 the
// width is 1280 / 0.5 = 2560 and x is (1280 - 2560) / 2 = -640; at 0.01 the floor gives 1280 /
// 0.05 = 25600.
TEST_F(Fade, CoversWhatTheCameraShows) {
    struct Case {
        double zoom;
        double w, h, x;
    } cases[] = {{1, 1280, 720, 0}, {0.5, 2560, 1440, -640}, {0.01, 25600, 14400, -12160}, {2, 1280, 720, 0}};
    for (const auto& c : cases) {
        FlxG::camera->zoom = c.zoom;
        for (bool in : {true, false}) {
            CustomFadeTransition t(1.0, in);
            EXPECT_EQ(t.transGradient->width, c.w) << c.zoom;
            EXPECT_EQ(t.transGradient->height, c.h) << c.zoom;
            EXPECT_EQ(t.transBlack->width, c.w) << c.zoom;
            EXPECT_EQ(t.transBlack->height, c.h + 400) << c.zoom;
            EXPECT_EQ(t.transGradient->x, c.x) << c.zoom;
            EXPECT_EQ(t.transBlack->x, c.x) << c.zoom;
            EXPECT_EQ(t.transGradient->scrollFactor.x, 0);
            EXPECT_EQ(t.transBlack->scrollFactor.y, 0);
            // Gradient first, the black area drawn above it.
            ASSERT_EQ(t.members.size(), 2u);
            EXPECT_EQ(t.members[0], t.transGradient);
            EXPECT_EQ(t.members[1], t.transBlack);
            t.destroy();
        }
    }
}

TEST_F(Fade, InTransitionUncoversFromTheTopAndNeverCallsBack) {
    auto t = std::make_shared<CustomFadeTransition>(1.0, true);
    // Covered at the start: the black area spans the screen, the gradient waits above it.
    EXPECT_EQ(t->transBlack->y, 0);
    // -(720 + 400), the height of the black area.
    EXPECT_EQ(t->transGradient->y, -1120);
    run(0.5);
    EXPECT_DOUBLE_EQ(t->transBlack->y, t->transGradient->y + 720);
    run(0.6);
    EXPECT_EQ(t->transGradient->y, 770);
    EXPECT_GE(t->transBlack->y, 720); // all below the screen
    t->destroy();
    EXPECT_EQ(finished, 0);
}

TEST_F(Fade, OutTransitionEndsBlackAndCallsBackAtTheEndAndAgainWhenDestroyed) {
    auto t = std::make_shared<CustomFadeTransition>(0.7, false);
    EXPECT_EQ(t->transGradient->y, -720);
    // The black area is 1120 high and overlaps the gradient's top by 50, so no gap shows between
    // them as they move.
    EXPECT_EQ(t->transBlack->y, -720 - 1120 + 50);
    run(0.35);
    EXPECT_EQ(finished, 0);
    EXPECT_DOUBLE_EQ(t->transBlack->y, t->transGradient->y - 1120 + 50);
    // 21 + 24 frames make 0.75 seconds, just past the 0.7 second fade.
    run(0.4);
    EXPECT_EQ(finished, 1);
    // The black area reaches from 300 above the screen to 100 below it.
    EXPECT_EQ(t->transBlack->y, -300);
    EXPECT_EQ(t->transBlack->y + t->transBlack->height, 820);
    // The first destroy calls back once more even after a finished fade, so a callback must
    // tolerate two calls; further destroys add none.
    t->destroy();
    EXPECT_EQ(finished, 2);
    t->destroy();
    EXPECT_EQ(finished, 2);
}

TEST_F(Fade, AnOutTransitionCutShortStillSwitches) {
    auto t = std::make_shared<CustomFadeTransition>(0.7, false);
    run(0.2);
    t->destroy();
    EXPECT_EQ(finished, 1);
    run(1);
    EXPECT_EQ(finished, 1); // its tween is gone
}

} // namespace
