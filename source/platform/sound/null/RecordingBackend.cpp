/*
 * Simulates playback on a clock that moves only when update is called, and logs the calls made on
 * its voices. The backend and its voices share one State, which holds the log, the clock and the
 * list of living voices. Queries read that log or walk that list, while finish and drift move
 * voices directly and leave no event.
 */
#include "platform/sound/null/RecordingBackend.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "platform/sound/SoundData.h"

class RecordingVoice;

// Held by shared pointer from each voice as well, so a voice that outlives the backend can still
// log its destruction.
struct RecordingBackend::State {
    std::vector<Event> events;
    // Not owned: a voice adds itself when constructed and removes itself when destroyed.
    std::vector<RecordingVoice*> voices;
    // Every id a voice was made with; events refer to these.
    std::set<std::string, std::less<>> ids;
    double clock = 0;
    // Set nodes never move and ids are never erased, so the returned view stays valid as long as
    // the State does, even after clearEvents.
    std::string_view intern(const std::string& id) { return *ids.insert(id).first; }
    void record(Event::Kind kind, std::string_view id, double value) {
        events.push_back({kind, id, value, clock});
    }
};

class RecordingVoice : public IAudioVoice {
public:
    using Kind = RecordingBackend::Event::Kind;
    // The members are initialised in declaration order, so state_ is already set when id_ is
    // interned through it.
    RecordingVoice(std::shared_ptr<RecordingBackend::State> state, const std::string& id, double lengthMs)
        : state_(std::move(state)), id_(state_->intern(id)), length_(lengthMs) {
        state_->voices.push_back(this);
    }
    ~RecordingVoice() override {
        state_->record(Kind::Destroy, id_, pos_);
        auto& v = state_->voices;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }

    void play() override {
        if (running_) return;
        running_ = true;
        ended_ = false;
        state_->record(Kind::Play, id_, pos_);
    }
    void pause() override {
        if (!running_) return;
        running_ = false;
        state_->record(Kind::Pause, id_, pos_);
    }
    // Logged even when the voice was not running, unlike play and pause, which ignore a repeated
    // call.
    void stop() override {
        running_ = false;
        ended_ = false;
        pos_ = 0;
        state_->record(Kind::Stop, id_, 0);
    }
    // Leaves a running voice running. The logged value is the target after clamping: 5000 on a
    // 3000 ms sound is logged as 3000.
    void seek(double ms) override {
        pos_ = std::clamp(ms, 0.0, length_);
        ended_ = false;
        state_->record(Kind::Seek, id_, pos_);
    }
    double position() override { return pos_; }
    bool ended() override { return ended_; }
    void setGain(double gain) override {
        if (gain == gain_) return;
        gain_ = gain;
        state_->record(Kind::Volume, id_, gain);
    }
    void setPitch(double pitch) override {
        if (pitch == pitch_) return;
        pitch_ = pitch;
        state_->record(Kind::Pitch, id_, pitch);
    }
    void setLooping(bool looping) override { looping_ = looping; }

    void advance(double ms) {
        if (!running_) return;
        moveTo(pos_ + ms * pitch_);
    }
    // With a length of 1000 ms, 2500 wraps to 500 when looping and otherwise stops at 1000 with
    // the voice ended. A looping voice of length 0 takes the second path and ends, which also
    // keeps fmod from dividing by zero.
    void moveTo(double p) {
        if (looping_ && length_ > 0) {
            pos_ = std::fmod(std::max(0.0, p), length_);
            return;
        }
        pos_ = std::max(0.0, p);
        if (pos_ >= length_) {
            pos_ = length_;
            running_ = false;
            ended_ = true;
        }
    }
    // Ignores paused and stopped voices. A looping voice goes on running from 0, so it never
    // reports an end.
    void finish() {
        if (!running_) return;
        if (looping_)
            pos_ = 0;
        else
            moveTo(length_);
    }

    std::string_view id() const { return id_; }
    bool running() const { return running_; }
    double pos() const { return pos_; }

private:
    std::shared_ptr<RecordingBackend::State> state_;
    std::string_view id_;
    double length_;
    double pos_ = 0;
    // Below any real gain, so the first setGain is logged even when it sets 0. Pitch starts at 1,
    // so setting 1 first logs nothing.
    double gain_ = -1;
    double pitch_ = 1;
    bool looping_ = false;
    bool running_ = false;
    bool ended_ = false;
};

// Room for a long session's events (a scrolled or playing song logs a few a frame), so that recording them
// allocates nothing while frames are measured.
RecordingBackend::RecordingBackend() : state_(std::make_shared<State>()) {
    state_->events.reserve(1 << 15);
}

std::unique_ptr<IAudioVoice> RecordingBackend::createVoice(std::shared_ptr<const SoundData> data,
                                                           const std::string& id) {
    // Without data the voice has length 0 and ends on its first advance.
    return std::make_unique<RecordingVoice>(state_, id, data ? data->lengthMs() : 0.0);
}

void RecordingBackend::update(double elapsed) {
    // The clock is in seconds and positions are in milliseconds, hence the factor below: 0.016 s
    // moves a voice at pitch 2 by 32 ms.
    state_->clock += elapsed;
    // Moving a voice neither makes nor frees one, so the list is walked as it stands, without a copy.
    for (auto* v : state_->voices)
        v->advance(elapsed * 1000.0);
}

const std::vector<RecordingBackend::Event>& RecordingBackend::events() const {
    return state_->events;
}
void RecordingBackend::clearEvents() {
    // Clearing a vector keeps its capacity, so the room reserved at construction remains.
    state_->events.clear();
}

int RecordingBackend::count(Event::Kind kind, const std::string& id) const {
    return static_cast<int>(std::count_if(state_->events.begin(), state_->events.end(), [&](const Event& e) {
        return e.kind == kind && (id.empty() || e.id == id);
    }));
}

std::vector<std::string> RecordingBackend::played() const {
    std::vector<std::string> out;
    for (auto& e : state_->events)
        if (e.kind == Event::Kind::Play) out.emplace_back(e.id);
    return out;
}

int RecordingBackend::playing(const std::string& id) const {
    int n = 0;
    for (auto* v : state_->voices)
        if (v->id() == id && v->running()) ++n;
    return n;
}

double RecordingBackend::position(const std::string& id) const {
    // With several voices of one id, the one created first answers, whether or not it is running.
    for (auto* v : state_->voices)
        if (v->id() == id) return v->pos();
    return -1;
}

void RecordingBackend::finish(const std::string& id) {
    for (auto* v : state_->voices)
        if (v->id() == id) v->finish();
}

void RecordingBackend::drift(const std::string& id, double ms) {
    // Paused voices move as well. A shift below the start stops at 0, even for a looping voice.
    for (auto* v : state_->voices)
        if (v->id() == id) v->moveTo(v->pos() + ms);
}

double RecordingBackend::clock() const {
    return state_->clock;
}
