#pragma once
// A clock read from an audio device, smooth between the coarse readings the device gives. OpenAL Soft's
// clocks move in mix-period steps (about 23 ms on its null driver): a reading is right just after a step and
// falls behind until the next, so each reading, moved along by its age, is a lower bound of the true value,
// and the reading plus one step an upper bound. The clock keeps the readings of the last two seconds and
// takes the middle of the tightest bounds (only the lower one when the readings never stand still: a device
// that reports smoothly), then eases its output there without ever running backwards. Times are seconds;
// values are in any unit that runs at `rate` per second.
#include "platform/util/RingQueue.h"

class AudioClock {
public:
    double rate = 1;

    // Starts running at `value`; reads stay there until readings show it moving.
    void start(double value, double now);
    // Not running: reads give exactly `value`.
    void hold(double value);
    // A reading of the clock taken at `now`.
    void observe(double value, double now);
    // A rate change keeps the current output and restarts the estimate from it.
    void setRate(double perSecond, double now);
    double read(double now);

    bool running() const { return running_; }
    bool moving() const { return moving_; }

    // Readings older than this drop out, so a device clock that drifts from the steady clock is followed.
    static constexpr double WINDOW_SECONDS = 2.0;
    // Catch-up speed: the output may run this much faster or slower than real time to close a gap.
    static constexpr double SLEW = 0.1;
    // Room made at the first reading: two seconds of readings at up to 256 frames a second, so music frames
    // do not grow the queues (a monotone window keeps every reading in it).
    static constexpr size_t READINGS_KEPT = 512;
    // Gaps larger than this are jumped rather than eased (forward only).
    static constexpr double SNAP_SECONDS = 0.25;
    // The output never runs further than this past the latest reading, so a stalled device stops the clock.
    static constexpr double STALL_SECONDS = 0.1;

private:
    double estimate(double now) const;
    double ceiling() const;

    struct Entry {
        double at;
        double value; // a base (reading - rate × time) or a step size
    };
    // Sliding-window extremes: the front holds the highest (lows_) or lowest (highs_, steps_) of the window.
    static void pushMax(RingQueue<Entry>& q, Entry e);
    static void pushMin(RingQueue<Entry>& q, Entry e);
    static void expire(RingQueue<Entry>& q, double before);

    bool running_ = false;
    bool moving_ = false;
    double held_ = 0;
    double startValue_ = 0;
    double lastValue_ = 0; // the latest reading
    double lastAt_ = 0;
    double plateauAt_ = -1e300; // when readings last stood still: the device steps
    bool haveOutput_ = false;
    double out_ = 0;
    double outAt_ = 0;
    // Rings, not deques: a steady music frame allocates nothing.
    RingQueue<Entry> lows_, highs_, steps_;
};
