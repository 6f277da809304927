/*
 * Turns uneven device readings into a smooth time. observe() stores a reading as a base, its value
 * less rate × its time, so that readings taken at different moments can be compared; read() turns
 * the best bases back into a value for now and eases the output toward it. Bases fit one rate
 * only, so start(), hold() and setRate() empty the queues. Pruning by age expects times from one
 * clock that does not go back.
 */
#include "platform/sound/AudioClock.h"

#include <algorithm>
#include <cmath>

// A later entry at least as high outlives the earlier one, which can then no longer be the
// window's maximum. Values 3, 1, then 2 leave 3, 2.
void AudioClock::pushMax(RingQueue<Entry>& q, Entry e) {
    while (!q.empty() && q.back().value <= e.value)
        q.pop_back();
    q.push_back(e);
}

void AudioClock::pushMin(RingQueue<Entry>& q, Entry e) {
    while (!q.empty() && q.back().value >= e.value)
        q.pop_back();
    q.push_back(e);
}

// Keeps the last entry however old it is, so estimate() can still read front() after a long gap in
// the readings.
void AudioClock::expire(RingQueue<Entry>& q, double before) {
    while (q.size() > 1 && q.front().at < before)
        q.pop_front();
}

void AudioClock::start(double value, double now) {
    running_ = true;
    moving_ = false;
    startValue_ = value;
    lastValue_ = value;
    lastAt_ = now;
    plateauAt_ = -1e300;
    haveOutput_ = false;
    lows_.clear();
    highs_.clear();
    steps_.clear();
}

void AudioClock::hold(double value) {
    running_ = false;
    moving_ = false;
    held_ = value;
    haveOutput_ = false;
    lows_.clear();
    highs_.clear();
    steps_.clear();
}

void AudioClock::observe(double value, double now) {
    if (!running_) return;
    if (lows_.capacity() < READINGS_KEPT) {
        lows_.reserve(READINGS_KEPT);
        highs_.reserve(READINGS_KEPT);
        steps_.reserve(READINGS_KEPT);
    }
    if (!moving_) {
        // Not started yet, or still inside the output latency: only a reading past the start says it runs.
        if (value <= startValue_) return;
        moving_ = true;
        lastValue_ = value;
        lastAt_ = now;
    } else {
        double step = value - lastValue_;
        if (step <= 0) {
            // Standing still: a stepping device. A late reading of a step bounds the clock from above best.
            if (now - lastAt_ > 1e-3) plateauAt_ = now;
            pushMin(highs_, {now, value - rate * now});
            expire(highs_, now - WINDOW_SECONDS);
            return;
        }
        pushMin(steps_, {now, step});
        lastValue_ = value;
        lastAt_ = now;
    }
    Entry base{now, value - rate * now};
    pushMax(lows_, base);
    pushMin(highs_, base);
    double before = now - WINDOW_SECONDS;
    expire(lows_, before);
    expire(highs_, before);
    expire(steps_, before);
}

void AudioClock::setRate(double perSecond, double now) {
    if (perSecond == rate) return;
    double current = read(now);
    bool wasRunning = running_;
    rate = perSecond;
    if (!wasRunning) return;
    // The stored bases were built with the old rate, so they are dropped and one base made from
    // the current output takes their place.
    start(current, now);
    moving_ = true;
    lows_.push_back({now, current - rate * now});
    highs_.push_back({now, current - rate * now});
    haveOutput_ = true;
    out_ = current;
    outAt_ = now;
}

double AudioClock::ceiling() const {
    return lastValue_ + rate * STALL_SECONDS;
}

double AudioClock::estimate(double now) const {
    double base = lows_.front().value;
    // A stepping device also bounds the value from above: no more than one step past a reading.
    if (plateauAt_ >= now - WINDOW_SECONDS && !steps_.empty()) {
        double high = highs_.front().value + steps_.front().value;
        // With a low base of 5.000, a high base of 4.990 and a smallest step of 0.023, the bounds
        // are 5.000 and 5.013 and the middle is 5.0065.
        if (high > base) base = (base + high) / 2;
    }
    return std::min(base + rate * now, ceiling());
}

double AudioClock::read(double now) {
    if (!running_) return held_;
    if (!moving_ || lows_.empty()) return startValue_;
    double e = estimate(now);
    double out;
    if (!haveOutput_) {
        out = std::max(e, startValue_);
        haveOutput_ = true;
    } else {
        double dt = std::max(0.0, now - outAt_);
        double nominal = out_ + rate * dt;
        double gap = e - nominal;
        // At rate 1, a gap of 0.3 jumps, while a gap of 0.05 over a 0.016 s frame closes by at
        // most 0.0016.
        if (std::abs(gap) > SNAP_SECONDS * rate)
            out = e;
        else
            out = nominal + std::clamp(gap, -SLEW * rate * dt, SLEW * rate * dt);
        // Easing never carries the output past what a stalled device has played, nor back.
        out = std::max(std::min(out, ceiling()), out_);
    }
    out_ = out;
    outAt_ = now;
    return out;
}
