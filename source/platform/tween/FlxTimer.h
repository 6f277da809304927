#pragma once
// Timers on a manager that the game object updates once per frame, before tweens and the screen; a screen
// switch clears it and drops pending callbacks.
//
// Each frame a timer counts every loop its time covers, marks itself finished on the last one, and then calls
// back at most once, with the counts after those loops. Loops <= 0 repeat for ever. A time <= 0 counts one
// loop per frame, never an endless loop. reset() inside the callback re-arms the timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/Object.h"

class FlxTimer;
class FlxTimerManager;
using FlxTimerPtr = std::shared_ptr<FlxTimer>;
using TimerCallback = std::function<void(FlxTimer&)>;

class FlxTimer : public Object {
public:
    static FlxTimerManager globalManager;

    explicit FlxTimer(FlxTimerManager& manager = globalManager) : manager_(&manager) {}
    const char* className() const override { return "flixel.util.FlxTimer"; }

    // Arms the timer from zero and puts it on its manager. The timer must be owned by a shared_ptr:
    // std::make_shared<FlxTimer>()->start(0.5, cb, 3).
    FlxTimerPtr start(double time = 1, TimerCallback onComplete = nullptr, int loops = 1);
    // Starts again with the same callback and loops; a negative time keeps the current one.
    void reset(double newTime = -1);
    // Stops and leaves the manager; the callback does not run.
    void cancel();
    // cancel(), and drops the callback and what it holds.
    void destroy();

    double time = 0;
    int loops = 1;       // writable while running
    bool active = false; // settable: an inactive timer keeps its count
    bool finished = false;
    TimerCallback onComplete;

    int elapsedLoops() const { return elapsedLoops_; }
    int loopsLeft() const { return loops - elapsedLoops_; }
    double elapsedTime() const { return counter_; }
    double timeLeft() const { return time - counter_; }
    // Part of the current loop done, 0..1.
    double progress() const { return time > 0 ? counter_ / time : 0.0; }

private:
    friend class FlxTimerManager;
    // One frame of time; true when at least one loop ended.
    bool advance(double elapsed);

    FlxTimerManager* manager_;
    bool inManager_ = false;
    double counter_ = 0;
    int elapsedLoops_ = 0;
    // Bumped by start, reset and cancel, so a callback queued before them is dropped.
    uint32_t generation_ = 0;
};

class FlxTimerManager {
public:
    FlxTimerManager() = default;
    FlxTimerManager(const FlxTimerManager&) = delete;
    FlxTimerManager& operator=(const FlxTimerManager&) = delete;

    void update(double elapsed);
    // Every timer stops and is released; no callback runs.
    void clear();
    size_t size() const { return timers_.size(); }

private:
    friend class FlxTimer;
    void add(const FlxTimerPtr& timer);
    void remove(FlxTimer* timer);

    std::vector<FlxTimerPtr> timers_;
};
