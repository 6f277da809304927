// The device clock smoother on simulated devices: how close it stays to the true clock, and that it never
// runs backwards, whatever the readings do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sound/AudioClock.h"

namespace {

// A device clock as a game reads it: `truth` seconds have been played at wall time t; the device reports
// in steps of `step` seconds (0: smoothly, with `noise` seconds of jitter). Readings come once a frame.
struct Device {
    double step = 1024.0 / 44100;
    double noise = 0;
    double startAt = 10.0; // wall time at which it starts
    double stallAt = 1e9;  // wall time after which it stops
    uint32_t seed = 12345;
    double truth(double t) const { return std::clamp(t, startAt, stallAt) - startAt; }
    double reading(double t) {
        double v = truth(t);
        if (step > 0) return std::floor(v / step + 1e-9) * step;
        seed = seed * 1664525u + 1013904223u;
        return v + noise * (static_cast<double>(seed) / 4294967296.0 - 0.5) * 2;
    }
};

struct ClockRun {
    double worst = 0;     // largest |output - truth| after the warm-up
    double worstStep = 0; // largest |frame-to-frame change - frame time|
    bool backwards = false;
    double last = 0;
};

ClockRun drive(Device& dev, double seconds, double frameJitter, double warmup = 0.5) {
    AudioClock clock;
    clock.start(0, dev.startAt);
    ClockRun r;
    double t = dev.startAt;
    double prev = 0;
    uint32_t jseed = 99;
    for (int i = 0; t < dev.startAt + seconds; ++i) {
        jseed = jseed * 1664525u + 1013904223u;
        double dt = 1.0 / 60 + frameJitter * (static_cast<double>(jseed) / 4294967296.0 - 0.5) * 2;
        t += dt;
        clock.observe(dev.reading(t), t);
        double out = clock.read(t);
        if (out < prev) r.backwards = true;
        if (t - dev.startAt > warmup && t < dev.stallAt) {
            r.worst = std::max(r.worst, std::abs(out - dev.truth(t)));
            r.worstStep = std::max(r.worstStep, std::abs((out - prev) - dt));
        }
        prev = out;
    }
    r.last = prev;
    return r;
}

TEST(AudioClock, FollowsStepAndSmoothDevicesWithinAMillisecond) {
    struct Case {
        const char* name;
        double step, noise, frameJitter, warmup, tolerance;
    };
    const Case cases[] = {
        {"OpenAL Soft null driver, steady frames", 1024.0 / 44100, 0, 0, 0.5, 0.001},
        {"null driver, uneven frames", 1024.0 / 44100, 0, 0.004, 0.5, 0.001},
        {"twice the mix period: looser, later", 2048.0 / 48000, 0, 0.002, 1.5, 0.0015},
        {"smooth device with jitter", 0, 0.0003, 0.003, 0.5, 0.001},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device dev;
        dev.step = c.step;
        dev.noise = c.noise;
        ClockRun r = drive(dev, 60, c.frameJitter, c.warmup);
        EXPECT_FALSE(r.backwards);
        EXPECT_LT(r.worst, c.tolerance);
        EXPECT_LT(r.worstStep, 0.002);
    }
}

TEST(AudioClock, HoldsUntilTheDeviceMovesAndStopsWhenItStalls) {
    AudioClock clock;
    clock.start(5, 0);
    for (double t = 0; t < 0.05; t += 0.01) {
        clock.observe(4.98, t); // inside the latency: not heard yet
        EXPECT_EQ(clock.read(t), 5);
    }
    EXPECT_FALSE(clock.moving());

    Device dev;
    dev.stallAt = dev.startAt + 2;
    ClockRun r = drive(dev, 4, 0);
    EXPECT_FALSE(r.backwards);
    EXPECT_LT(r.worst, 0.001);
    // The device stopped at 2 s; the output ran on no further than the stall allowance.
    EXPECT_GE(r.last, 2 - 1.0 / 60);
    EXPECT_LE(r.last, 2 + AudioClock::STALL_SECONDS + 1e-9);
}

TEST(AudioClock, HoldAndRateChangesKeepTheOutput) {
    AudioClock clock;
    clock.hold(3);
    EXPECT_EQ(clock.read(100), 3);
    clock.observe(50, 100); // ignored while held
    EXPECT_EQ(clock.read(101), 3);

    clock.start(0, 0);
    for (double t = 0.01; t < 1; t += 0.01)
        clock.observe(t, t);
    double before = clock.read(1);
    clock.setRate(2, 1);
    EXPECT_NEAR(clock.read(1), before, 1e-9);
    clock.observe(before + 0.2, 1.1);
    EXPECT_NEAR(clock.read(1.1), before + 0.2, 1e-9);
}

} // namespace
