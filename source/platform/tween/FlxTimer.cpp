#include "platform/tween/FlxTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Frame times are sums of 1/60 and the like; without slack a loop due at exactly 0.3 s could come a frame
// late.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

FlxTimerPtr FlxTimer::start(double time_, TimerCallback onComplete_, int loops_) {
    time = time_;
    loops = loops_;
    onComplete = std::move(onComplete_);
    counter_ = 0;
    elapsedLoops_ = 0;
    active = true;
    finished = false;
    ++generation_;
    auto self = std::static_pointer_cast<FlxTimer>(shared_from_this());
    if (!inManager_) manager_->add(self);
    return self;
}

void FlxTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    // start() would move the callback out of itself while it may be running.
    TimerCallback cb = onComplete;
    start(newTime, std::move(cb), loops);
}

void FlxTimer::cancel() {
    ++generation_;
    finished = true;
    active = false;
    if (inManager_) manager_->remove(this);
}

void FlxTimer::destroy() {
    cancel();
    onComplete = nullptr; // the manager calls a copy, so this is safe from inside the callback
}

bool FlxTimer::advance(double elapsed) {
    const int before = elapsedLoops_;
    counter_ += elapsed;
    // The last loop a finite timer may still count.
    const long long room = loops > 0 ? std::max(0LL, static_cast<long long>(loops) - elapsedLoops_)
                                     : static_cast<long long>(INT_MAX) - elapsedLoops_;
    long long count;
    if (!(time > 0)) {
        count = 1; // a zero time would cover endless loops in one frame
        counter_ = 0;
    } else if (counter_ + TIME_EPSILON >= time) {
        double n = std::floor((counter_ + TIME_EPSILON) / time);
        count = n >= static_cast<double>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(n);
    } else {
        count = 0;
    }
    count = std::min(count, room);
    if (time > 0) counter_ = std::max(0.0, counter_ - static_cast<double>(count) * time);
    elapsedLoops_ += static_cast<int>(count);
    if (loops > 0 && elapsedLoops_ >= loops) finished = true;
    return elapsedLoops_ != before;
}

void FlxTimerManager::add(const FlxTimerPtr& timer) {
    timers_.push_back(timer);
    timer->inManager_ = true;
}

void FlxTimerManager::remove(FlxTimer* timer) {
    timer->inManager_ = false;
    auto it =
        std::find_if(timers_.begin(), timers_.end(), [&](const FlxTimerPtr& p) { return p.get() == timer; });
    if (it != timers_.end()) timers_.erase(it);
}

void FlxTimerManager::update(double elapsed) {
    if (timers_.empty()) return;
    // All timers count first; callbacks then run in start order, each seeing every timer's counts.
    const auto snapshot = timers_;
    std::vector<std::pair<FlxTimerPtr, uint32_t>> fired;
    for (const auto& t : snapshot) {
        if (!t->inManager_ || !t->active || t->finished) continue;
        if (t->advance(elapsed)) fired.emplace_back(t, t->generation_);
    }
    for (const auto& [t, generation] : fired) {
        if (t->generation_ != generation) continue; // cancelled or re-armed by an earlier callback
        if (t->onComplete) {
            auto cb = t->onComplete;
            cb(*t);
        }
        // A reset inside the callback keeps it.
        if (t->finished && t->inManager_ && t->generation_ == generation) remove(t.get());
    }
}

void FlxTimerManager::clear() {
    auto all = std::move(timers_);
    timers_.clear();
    for (auto& t : all) {
        t->inManager_ = false;
        t->destroy();
    }
}
