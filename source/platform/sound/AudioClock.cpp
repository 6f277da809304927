#include "platform/sound/AudioClock.h"

#include <algorithm>
#include <cmath>

void AudioClock::start(double frames, double now) {
    running_ = true;
    moving_ = false;
    startFrames_ = frames;
    startAt_ = now;
    lastFrames_ = frames;
    haveOutput_ = false;
    bounds_.clear();
}

void AudioClock::hold(double frames) {
    running_ = false;
    moving_ = false;
    held_ = frames;
    haveOutput_ = false;
    bounds_.clear();
}

void AudioClock::observe(double frames, double now) {
    if (!running_) return;
    if (!moving_) {
        // The device may not have started the voice yet, and latency can make early readings fall short of
        // the start: only a reading past the start says it runs.
        if (frames <= startFrames_) return;
        moving_ = true;
    }
    lastFrames_ = std::max(lastFrames_, frames);
    Bound b{now, frames - rate * now};
    // Only readings that raise the bound matter; an older, lower one can never be the highest again.
    while (!bounds_.empty() && bounds_.back().base <= b.base)
        bounds_.pop_back();
    bounds_.push_back(b);
    while (bounds_.size() > 1 && bounds_.front().at < now - WINDOW_SECONDS)
        bounds_.pop_front();
}

void AudioClock::setRate(double framesPerSecond, double now) {
    if (framesPerSecond == rate) return;
    double current = read(now);
    bool wasRunning = running_;
    rate = framesPerSecond;
    if (!wasRunning) return;
    start(current, now);
    moving_ = true;
    lastFrames_ = current;
    bounds_.push_back({now, current - rate * now});
    haveOutput_ = true;
    outFrames_ = current;
    outAt_ = now;
}

double AudioClock::estimate(double now) const {
    double e = bounds_.front().base + rate * now;
    // A stalled device gives no new readings; do not run on past what it has played.
    return std::min(e, lastFrames_ + rate * STALL_SECONDS);
}

double AudioClock::read(double now) {
    if (!running_) return held_;
    if (!moving_ || bounds_.empty()) return startFrames_;
    double e = estimate(now);
    double out;
    if (!haveOutput_) {
        out = std::max(e, startFrames_);
        haveOutput_ = true;
    } else {
        double dt = std::max(0.0, now - outAt_);
        double nominal = outFrames_ + rate * dt;
        double gap = e - nominal;
        if (std::abs(gap) > SNAP_SECONDS * rate)
            out = e;
        else
            out = nominal + std::clamp(gap, -SLEW * rate * dt, SLEW * rate * dt);
        out = std::max(out, outFrames_);
    }
    outFrames_ = out;
    outAt_ = now;
    return out;
}
