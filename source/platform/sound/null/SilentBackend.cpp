/*
 * Works out positions from a clock on demand, with no thread or per-frame update. Each voice
 * stores a position and the clock time it was valid at, and position() brings both up to now. The
 * end of a sound is therefore noticed only when a voice is asked.
 */
#include "platform/sound/null/SilentBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/sound/SoundData.h"

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class SilentVoice : public IAudioVoice {
public:
    SilentVoice(std::function<double()> clock, double lengthMs)
        : clock_(std::move(clock)), length_(lengthMs) {}

    void play() override {
        if (running_) return;
        running_ = true;
        ended_ = false;
        anchor_ = clock_();
    }
    void pause() override {
        // Must come before running_ is cleared, since position() stops counting once the voice is
        // not running.
        pos_ = position();
        running_ = false;
    }
    void stop() override {
        running_ = false;
        ended_ = false;
        pos_ = 0;
    }
    void seek(double ms) override {
        pos_ = std::clamp(ms, 0.0, length_);
        anchor_ = clock_();
        ended_ = false;
    }
    double position() override {
        if (!running_) return pos_;
        double now = clock_();
        // From 500 ms, a quarter of a second at pitch 2 gives 500 + 0.25 * 1000 * 2 = 1000 ms.
        double p = pos_ + (now - anchor_) * 1000.0 * pitch_;
        if (length_ <= 0)
            p = 0;
        else if (looping_)
            p = std::fmod(p, length_);
        // A voice of length 0 ends at the first query, unless it loops, in which case it stays at
        // 0 and keeps running.
        if (!looping_ && p >= length_) {
            p = length_;
            running_ = false;
            ended_ = true;
        }
        pos_ = p;
        anchor_ = now;
        return p;
    }
    bool ended() override {
        // Called for its effect: it sets ended_ if the end has passed since the last query.
        position();
        return ended_;
    }
    void setGain(double) override {}
    void setPitch(double pitch) override {
        if (pitch == pitch_) return;
        // Books the time so far at the old pitch; otherwise the new one would apply back to the
        // last anchor.
        position();
        pitch_ = pitch;
    }
    void setLooping(bool looping) override {
        if (looping == looping_) return;
        // Settles the time so far under the old setting, so a voice already past its end finishes
        // instead of wrapping.
        position();
        looping_ = looping;
    }

private:
    std::function<double()> clock_;
    double length_;
    double pos_ = 0;
    double anchor_ = 0;
    double pitch_ = 1;
    bool looping_ = false;
    bool running_ = false;
    bool ended_ = false;
};

} // namespace

SilentBackend::SilentBackend(std::function<double()> clock)
    : clock_(clock ? std::move(clock) : steadySeconds) {}

std::unique_ptr<IAudioVoice> SilentBackend::createVoice(std::shared_ptr<const SoundData> data,
                                                        const std::string&) {
    return std::make_unique<SilentVoice>(clock_, data ? data->lengthMs() : 0.0);
}
