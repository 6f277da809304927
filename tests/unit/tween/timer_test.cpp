/*
 * Checks how timers turn frame times into counted loops and callbacks. A test starts a timer with
 * a time, a callback and a loop count, then feeds the static globalManager either steady sixtieths
 * or hand-picked frame lengths. It compares the counts seen inside the callback, the timer's own
 * state and how many timers the manager still holds. The manager is shared, so the fixture clears
 * it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/FlxTimer.h"

namespace {

constexpr double FRAME = 1.0 / 60;

struct TimerTest : ::testing::Test {
    void SetUp() override { FlxTimer::globalManager.clear(); }
    void TearDown() override { FlxTimer::globalManager.clear(); }
    static void frames(int n, double dt = FRAME) {
        for (int i = 0; i < n; ++i)
            FlxTimer::globalManager.update(dt);
    }
    static FlxTimerPtr timer() { return std::make_shared<FlxTimer>(); }
};

// What a callback saw, with frames counted from 1. With endless loops loopsLeft is loops minus
// elapsedLoops and so goes negative, for example -2 - 1 = -3.
struct Call {
    int frame, elapsedLoops, loopsLeft;
    bool finished;
    bool operator==(const Call&) const = default;
};

// Lets googletest print readable values when two call lists differ.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{frame " << c.frame << ", elapsed " << c.elapsedLoops << ", left " << c.loopsLeft
              << (c.finished ? ", finished}" : "}");
}

} // namespace

// Each frame counts every loop its time covers, then calls back once with the counts after them.
TEST_F(TimerTest, LoopArithmeticWithUnevenFrames) {
    struct Case {
        const char* what;
        double time;
        int loops;
        std::vector<double> frames;
        std::vector<Call> calls;
    } cases[] = {
        {"five loops count down",
         0.5,
         5,
         {0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
         {{1, 1, 4, false}, {2, 2, 3, false}, {3, 3, 2, false}, {4, 4, 1, false}, {5, 5, 0, true}}},
        {"uneven frames carry the remainder",
         0.5,
         3,
         {0.3, 0.9, 0.1, 0.4, 1.0},
         {{2, 2, 1, false}, {4, 3, 0, true}}},
        {"one frame covering three loops calls once", 0.25, 3, {0.8}, {{1, 3, 0, true}}},
        {"a frame past the last loop stops counting", 0.1, 2, {1.0}, {{1, 2, 0, true}}},
        {"loops 0 repeat for ever",
         0.5,
         0,
         {0.5, 1.0, 0.2, 0.3},
         {{1, 1, -1, false}, {2, 3, -3, false}, {4, 4, -4, false}}},
        {"negative loops repeat for ever", 1.0, -2, {1.0, 1.0}, {{1, 1, -3, false}, {2, 2, -4, false}}},
        {"time 0 counts one loop a frame",
         0.0,
         3,
         {0.1, 0.1, 0.1, 0.1},
         {{1, 1, 2, false}, {2, 2, 1, false}, {3, 3, 0, true}}},
        {"time 0 for ever does not hang", 0.0, 0, {0.1, 0.1}, {{1, 1, -1, false}, {2, 2, -2, false}}},
    };
    for (const auto& c : cases) {
        // The endless cases leave their timer running, which would upset the size check of the
        // next case.
        FlxTimer::globalManager.clear();
        std::vector<Call> calls;
        int frame = 0;
        auto t = timer()->start(
            c.time,
            [&](FlxTimer& self) {
                calls.push_back({frame, self.elapsedLoops(), self.loopsLeft(), self.finished});
            },
            c.loops);
        // In the uneven case the sums are 0.3, then 1.2, which is two loops with 0.2 over, then
        // 0.3, then 0.7, which ends the third; hence calls on frames 2 and 4 and none on frame 5.
        for (double dt : c.frames) {
            ++frame;
            FlxTimer::globalManager.update(dt);
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(FlxTimer::globalManager.size(), t->finished ? 0u : 1u) << c.what;
    }
}

TEST_F(TimerTest, ProgressAndTimeLeftFollowTheCurrentLoop) {
    auto t = timer()->start(2.0, nullptr, 2);
    // 2.5 s is one loop of 2 s and 0.5 s of the next, a quarter of it.
    frames(1, 2.5);
    EXPECT_EQ(t->elapsedLoops(), 1);
    EXPECT_NEAR(t->elapsedTime(), 0.5, 1e-9);
    EXPECT_NEAR(t->timeLeft(), 1.5, 1e-9);
    EXPECT_NEAR(t->progress(), 0.25, 1e-9);
}

TEST_F(TimerTest, ResetInsideTheCallbackReArmsIt) {
    // A fade stepped by a 0.3 s timer that re-arms itself while there is fading left: seven steps in 2.1 s.
    double alpha = 1.05;
    int fired = 0, lastFrame = 0, frame = 0;
    // 0.3 s is 18 frames, so seven firings end on frame 126. Seven steps of 0.15 use up 1.05, and
    // the 0.01 margin keeps a rounding remainder from arming an eighth.
    timer()->start(0.3, [&](FlxTimer& self) {
        ++fired;
        lastFrame = frame;
        alpha -= 0.15;
        if (alpha > 0.01) self.reset(0.3);
    });
    for (frame = 1; frame <= 300; ++frame)
        frames(1);
    EXPECT_EQ(fired, 7);
    EXPECT_EQ(lastFrame, 126);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}

TEST_F(TimerTest, CallbacksMayCancelDestroyAndStartTimers) {
    std::vector<std::string> log;
    // Declared ahead of the first callback, which captures them by reference; second is filled in
    // before a frame runs.
    FlxTimerPtr second, started;
    // Both fire on the same frame; the first's callback cancels the second and starts a third.
    auto first = timer()->start(0.5, [&](FlxTimer& self) {
        log.push_back("first");
        second->cancel();
        self.destroy();
        started = timer()->start(0, [&](FlxTimer&) { log.push_back("started"); });
    });
    // Endless, so it would still be in the manager at the end if the cancel had not taken it out.
    second = timer()->start(
        0.5, [&](FlxTimer&) { log.push_back("second"); }, 0);
    frames(30);
    EXPECT_EQ(log, std::vector<std::string>{"first"}); // the new one counts from the next frame
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "started"}));
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);

    // Cancelled from outside: no callback, finished, out of the manager.
    int calls = 0;
    auto t = timer()->start(1, [&](FlxTimer&) { ++calls; });
    frames(30);
    t->cancel();
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}

TEST_F(TimerTest, InactiveTimersKeepTheirCountAndLoopsStayWritable) {
    int calls = 0;
    auto t = timer()->start(
        1, [&](FlxTimer&) { ++calls; }, 0);
    frames(30);
    t->active = false;
    frames(600);
    EXPECT_EQ(calls, 0);
    // 30 frames before the pause and 30 after it make the one second; the 600 between count for
    // nothing.
    t->active = true;
    frames(30);
    EXPECT_EQ(calls, 1);
    // Lowering loops below zero keeps it endless; raising it to what has run ends it at the next loop.
    t->loops = -2;
    frames(60);
    EXPECT_EQ(calls, 2);
    t->loops = 3;
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(t->finished);
}
