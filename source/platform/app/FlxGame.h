#pragma once
// The game object: owns the frame order, the state switch and the pacing of updates and draws.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/app/Events.h"
#include "platform/app/FPS.h"
#include "platform/app/FlxState.h"

class FlxGame {
public:
    using StateFactory = std::function<std::shared_ptr<FlxState>()>;
    using Clock = std::chrono::steady_clock;

    FlxGame(int gameWidth, int gameHeight, StateFactory initialState, double zoom = -1,
            int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = true,
            bool startFullscreen = false);
    // Calls shutdown; an error from a screen's destroy is traced there, since a destructor cannot pass it on.
    ~FlxGame();
    // Drops pending callbacks and destroys the current screen; an error from its destroy propagates.
    void shutdown();

    // Window-pixel overlays drawn above the game, in add order (the frame-rate counter).
    void addOverlay(std::shared_ptr<FPS> overlay) { overlays_.push_back(std::move(overlay)); }

    // Installs the first state. Called by the first frame when not called before.
    void start();
    // Runs the real loop until the window closes, quit is requested or a quit signal came; returns the exit
    // code.
    int run();
    // The clock and the sleep run() paces itself with; tests put simulated time here.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::duration)> sleep = [](Clock::duration d) { std::this_thread::sleep_for(d); };
    // For tests and benchmarks: n frames of exactly dt seconds each, drawing each one.
    void step(double dt, int frames = 1);
    // Events go in before the next frame's input step.
    void injectEvent(const PlatformEvent& e) { injected_.push_back(e); }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Milliseconds since the game object was made.
    int ticks() const;
    int focusLostFramerate = 10;
    double zoom;
    bool hasFocus() const { return focused_; }

    void requestSwitch(std::shared_ptr<FlxState> next);
    std::shared_ptr<FlxState> requestedState() const { return requested_; }

    // Seconds of game time simulated so far by step()/run(), for the silent clocks that follow it.
    double simulatedSeconds() const { return simulated_; }

private:
    void frame(double elapsed, bool draw);
    void applySwitch();
    void pumpEvents();
    void drawFrame();

    StateFactory initialFactory_;
    std::shared_ptr<FlxState> requested_;
    std::vector<std::shared_ptr<FPS>> overlays_;
    std::vector<PlatformEvent> injected_;
    std::chrono::steady_clock::time_point born_;
    bool started_ = false;
    bool quit_ = false;
    bool focused_ = true;
    double simulated_ = 0;
};
