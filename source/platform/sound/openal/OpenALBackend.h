#pragma once
// OpenAL Soft output. Short sounds play from one buffer per sound, shared by its voices; long ones stream
// from libvorbisfile through a small queue of buffers, refilled by a pump thread between frames (and in
// update()), so a slow frame does not starve the music. Positions come from the source offsets, less the
// output latency, smoothed by AudioClock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/AudioBackend.h"

struct OpenALOptions {
    std::string device;    // "" opens the default device
    bool loopback = false; // mixes only in renderSamples(): deterministic output for tests and benchmarks
    int frequency = 44100;
    bool pumpThread = true;        // off: streams refill only in update() and renderSamples()
    std::function<double()> clock; // seconds; the default is the steady clock
};

class OpenALBackend : public IAudioBackend {
public:
    // Null, with the reason in *error, when no device or context can be made.
    static std::shared_ptr<OpenALBackend> open(const OpenALOptions& options = {},
                                               std::string* error = nullptr);
    ~OpenALBackend() override;

    const char* name() const override { return "openal"; }
    std::unique_ptr<IAudioVoice> createVoice(std::shared_ptr<const SoundData> data,
                                             const std::string& id) override;
    void update(double elapsed) override;
    void commit() override;
    bool lost() override;

    // Loopback devices only: mixes `frames` frames of interleaved 16-bit stereo into out (null: discarded).
    void renderSamples(int frames, int16_t* out = nullptr);
    int frequency() const;
    std::string deviceName() const;
    // Seconds from mixing a sample to hearing it, as the device last reported; positions are what is heard.
    double outputLatency() const;

    struct Core;

private:
    explicit OpenALBackend(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};
