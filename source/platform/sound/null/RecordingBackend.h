#pragma once
// The test output: nothing is heard; every voice's position advances with the elapsed time the frame loop
// passes to the sound step, and every call that changes what would be heard is recorded. Tests can end a
// sound early and push a voice off its place to make the game resync.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/AudioBackend.h"

class RecordingBackend : public IAudioBackend {
public:
    struct Event {
        enum class Kind { Play, Pause, Stop, Seek, Volume, Pitch, Destroy };
        Kind kind;
        // The sound's id, kept by the backend for its whole life: a log of many events copies no names.
        std::string_view id;
        double value =
            0;         // Play/Pause: the position in ms; Seek: the target; Volume: the gain; Pitch: the pitch
        double at = 0; // seconds of simulated time when it happened
    };

    RecordingBackend();
    const char* name() const override { return "record"; }
    std::unique_ptr<IAudioVoice> createVoice(std::shared_ptr<const SoundData> data,
                                             const std::string& id) override;
    void update(double elapsed) override;

    const std::vector<Event>& events() const;
    void clearEvents();
    // How many recorded events of this kind (and id, unless empty).
    int count(Event::Kind kind, const std::string& id = "") const;
    // The ids played, in order, one per Play event.
    std::vector<std::string> played() const;
    // Voices of this id now playing.
    int playing(const std::string& id) const;
    // Voices of this id now playing or paused, at their position in ms; -1 when there is none.
    double position(const std::string& id) const;

    // The playing voices of this id reach their end now (a looping one wraps to 0).
    void finish(const std::string& id);
    // Moves the voices of this id by ms, as a device drifting would.
    void drift(const std::string& id, double ms);
    // Seconds of simulated time seen by update().
    double clock() const;
    // The device goes away, as an unplugged one does.
    void loseDevice() { lost_ = true; }
    bool lost() override { return lost_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    bool lost_ = false;
};
