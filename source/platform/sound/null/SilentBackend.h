#pragma once
// The output used when no audio device opens: nothing is heard, but every voice's position runs on the steady
// clock in real time, so songs play, end and are judged as they would be with sound.
#include <functional>

#include "platform/sound/AudioBackend.h"

class SilentBackend : public IAudioBackend {
public:
    // clock: seconds, steady; the default is std::chrono::steady_clock.
    explicit SilentBackend(std::function<double()> clock = nullptr);
    const char* name() const override { return "silent"; }
    std::unique_ptr<IAudioVoice> createVoice(std::shared_ptr<const SoundData> data,
                                             const std::string& id) override;

private:
    std::function<double()> clock_;
};
