#pragma once
// The platform's modules plug their per-frame and per-switch work in here, so the game object can own the
// frame order without knowing each module. Each list runs in registration order.
#include <functional>
#include <vector>

struct PlatformEvent;

struct FrameHooks {
    using Fn = std::function<void()>;
    using StepFn = std::function<void(double elapsed)>;

    // Every window or injected event, as it is pumped.
    std::vector<std::function<void(const PlatformEvent&)>> events;
    // Per frame, in this order (see FlxGame::frame for why).
    std::vector<StepFn> input;    // advance key, pad, mouse and text states
    std::vector<StepFn> sound;    // stream refill, position sample, completion callbacks
    std::vector<StepFn> managers; // timers, tweens, flicker
    std::vector<StepFn> cameras;  // follow, flash, fade, shake
    std::vector<Fn> sweep;        // end-of-frame cleanup
    std::vector<Fn> drawCameras;  // cameras render their draw lists, composited in list order

    // At a state switch, before the old state is destroyed.
    std::vector<Fn> clearManagers; // tweens, timers, flicker: pending callbacks dropped
    std::vector<Fn> resetCameras;
    std::vector<Fn> resetInput;
    std::vector<Fn> destroySounds; // non-persistent sounds
    // After the old state is destroyed.
    std::vector<Fn> purgeGraphics;

    static FrameHooks& get();
    static void run(const std::vector<Fn>& list) {
        for (auto& f : list)
            f();
    }
    static void run(const std::vector<StepFn>& list, double elapsed) {
        for (auto& f : list)
            f(elapsed);
    }
};
