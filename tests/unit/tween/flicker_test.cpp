/*
 * Checks that an object's visible flag is toggled at a fixed interval for a set time and then left
 * at a chosen value. The tests start flickers through static calls, step the one shared manager in
 * sixtieths of a second and watch the flag, the callback counts and isFlickering. Since that
 * manager outlives a test, the fixture empties it before and after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/FlxBasic.h"
#include "platform/tween/FlxFlicker.h"

namespace {

constexpr double FRAME = 1.0 / 60;

struct FlickerTest : ::testing::Test {
    void SetUp() override { FlxFlicker::clearAll(); }
    void TearDown() override { FlxFlicker::clearAll(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            FlxFlicker::manager().update(FRAME);
    }
};

} // namespace

TEST_F(FlickerTest, BlinksEveryIntervalThenSettlesOnTheEndVisibility) {
    for (bool endVisibility : {true, false}) {
        auto obj = std::make_shared<FlxBasic>();
        int done = 0, toggles = 0;
        bool last = obj->visible;
        FlxFlicker::flicker(obj, 1, 0.1, endVisibility, true, [&](FlxFlicker&) { ++done; });
        // One second is 60 frames and 0.1 s is 6, so 59 frames hold toggles near frames 6, 12 and
        // so on to 54, which makes nine; the end itself falls on the frame after the loop.
        for (int i = 0; i < 59; ++i) {
            frames(1);
            if (obj->visible != last) ++toggles, last = obj->visible;
        }
        EXPECT_EQ(toggles, 9);
        EXPECT_TRUE(FlxFlicker::isFlickering(obj));
        EXPECT_EQ(done, 0);
        frames(1);
        EXPECT_EQ(obj->visible, endVisibility);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(FlxFlicker::isFlickering(obj));
        frames(60);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(FlickerTest, WithoutForceRestartTheRunningFlickerGoesOn) {
    auto obj = std::make_shared<FlxBasic>();
    int first = 0, second = 0;
    auto running = FlxFlicker::flicker(obj, 1, 0.06, false, false, [&](FlxFlicker&) { ++first; });
    frames(30);
    auto again = FlxFlicker::flicker(obj, 1, 0.06, false, false, [&](FlxFlicker&) { ++second; });
    EXPECT_EQ(again, running);
    // 30 + 40 frames pass the 60 of the first flicker but not the 90 that a restart at frame 30
    // would have needed.
    frames(40);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(obj->visible);

    // Forced: the old one ends without its callback and the new one runs its full time.
    FlxFlicker::flicker(obj, 1, 0.1, true, true, [&](FlxFlicker&) { ++first; });
    frames(30);
    FlxFlicker::flicker(obj, 1, 0.1, true, true, [&](FlxFlicker&) { ++second; });
    frames(59);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    frames(1);
    EXPECT_EQ(second, 1);
}

TEST_F(FlickerTest, StoppingOrClearingEndsWithoutTheCallback) {
    auto a = std::make_shared<FlxBasic>();
    auto b = std::make_shared<FlxBasic>();
    int calls = 0;
    FlxFlicker::flicker(a, 1, 0.04, true, true, [&](FlxFlicker&) { ++calls; });
    FlxFlicker::flicker(b, 0, 0.04, true, true, [&](FlxFlicker&) { ++calls; }); // until stopped
    // 0.04 s is 2.4 frames, so the object has been toggled by now and stopping has to bring it
    // back.
    frames(3);
    FlxFlicker::stopFlickering(a);
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(FlxFlicker::isFlickering(a));
    // Ten seconds: a duration of 0 sets no end.
    frames(600);
    EXPECT_TRUE(FlxFlicker::isFlickering(b));
    FlxFlicker::clearAll();
    EXPECT_FALSE(FlxFlicker::isFlickering(b));
    frames(60);
    EXPECT_EQ(calls, 0);

    // A freed object just ends its flicker.
    auto c = std::make_shared<FlxBasic>();
    FlxFlicker::flicker(c, 1, 0.04, true, true, [&](FlxFlicker&) { ++calls; });
    c.reset();
    frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FlxFlicker::manager().size(), 0u);
}
