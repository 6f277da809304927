#pragma once
// A playing voice's position, smooth between the coarse readings an audio device gives. OpenAL reports a
// source's offset in mix-period steps (about 23 ms on OpenAL Soft's null driver): the offset is right just
// after a step and falls behind until the next. So the clock keeps the readings of the last second, each a
// lower bound of the true position once moved along by its age, takes the highest, and eases the output
// toward it without ever running backwards. Units are frames of the sound; times are seconds.
#include <deque>

class AudioClock {
public:
    // Frames per second of the sound's own timeline (sample rate × pitch).
    double rate = 44100;

    // Playback (re)starts at `frames`, asked for at `now`; reads stay there until readings show it moving.
    void start(double frames, double now);
    // Not playing: reads give exactly `frames`.
    void hold(double frames);
    // A reading of the position (already corrected for output latency) taken at `now`.
    void observe(double frames, double now);
    // Playback rate changes keep the current output and restart the estimate from it.
    void setRate(double framesPerSecond, double now);
    double read(double now);

    bool running() const { return running_; }
    bool moving() const { return moving_; }

    // Readings older than this drop out, so a device clock that drifts from the steady clock is followed.
    static constexpr double WINDOW_SECONDS = 1.0;
    // Catch-up speed: the output may run this much faster or slower than real time to close a gap.
    static constexpr double SLEW = 0.1;
    // Gaps larger than this are jumped rather than eased (forward only).
    static constexpr double SNAP_SECONDS = 0.25;
    // The output never runs further than this past the latest reading, so a stalled device stops the clock.
    static constexpr double STALL_SECONDS = 0.1;

private:
    double estimate(double now) const;

    struct Bound {
        double at;
        double base; // frames - rate * at
    };
    bool running_ = false;
    bool moving_ = false;
    double held_ = 0;
    double startFrames_ = 0;
    double startAt_ = 0;
    double lastFrames_ = 0; // the latest reading
    bool haveOutput_ = false;
    double outFrames_ = 0;
    double outAt_ = 0;
    std::deque<Bound> bounds_;
};
