#pragma once
// FlxG::sound: the music, the managed sounds, the global volume and the audio output. The output is OpenAL
// Soft on the default device, opened on first use; when that fails the game runs on a silent output whose
// clock still runs in real time. MORRIK_AUDIO=openal|silent|record picks one at start; tests call useBackend.
//
// Per frame (FrameHooks::sound): volume keys, the backend's refill and position sampling, then every sound's
// step (fades, volume, completion callbacks), then the start of the sounds asked to play. Sounds asked to
// play during the screen's update start at the end of the frame (FrameHooks::sweep), all on the same mix
// sample.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/FlxGroup.h"
#include "platform/sound/FlxSound.h"

class IAudioBackend;

class SoundFrontEnd {
public:
    SoundFrontEnd();
    ~SoundFrontEnd();

    // Null until the first playMusic; after that the same object, which survives screen switches.
    std::shared_ptr<FlxSound> music;
    // Managed sounds: destroyed at a screen switch unless they persist.
    FlxTypedGroup<FlxSound> list;
    // 0..1, clamped when applied.
    double volume = 1;
    bool muted = false;
    // Key codes read from FlxG::keys every frame; an empty list turns its keys off.
    std::vector<int> muteKeys{48, 96};
    std::vector<int> volumeDownKeys{189, 109};
    std::vector<int> volumeUpKeys{187, 107};

    // Stops the current music and loads id into it, persistent, and plays it. A failed load leaves a silent
    // music object of length 0.
    std::shared_ptr<FlxSound> playMusic(const std::string& id, double volume = 1, bool looped = true,
                                        std::shared_ptr<FlxSoundGroup> group = nullptr);
    // A listed sound that plays at once; by default destroyed when it ends. Many may overlap.
    std::shared_ptr<FlxSound> play(const std::string& id, double volume = 1, bool looped = false,
                                   std::shared_ptr<FlxSoundGroup> group = nullptr, bool autoDestroy = true,
                                   std::function<void()> onComplete = nullptr);
    // A listed sound, loaded and not playing unless autoPlay.
    std::shared_ptr<FlxSound> load(const std::string& id, double volume = 1, bool looped = false,
                                   std::shared_ptr<FlxSoundGroup> group = nullptr, bool autoDestroy = false,
                                   bool autoPlay = false, std::function<void()> onComplete = nullptr);

    void toggleMuted();
    // Also unmutes.
    void changeVolume(double amount);
    // The global gain sounds are heard at: volume, or 0 when muted.
    double gain() const;

    // Destroys the listed sounds that do not persist (all of them when forced).
    void destroy(bool forceDestroy = false);
    // Stops every fade where it is (a screen switch does, as with tweens).
    void cancelFades();

    // The frame's sound step.
    void update(double elapsed);
    // Applies volumes and starts what was asked to play.
    void flush();

    // The output, opened on first use.
    IAudioBackend& backend();
    // Moves every loaded sound onto another output (tests, or a device that came back); null goes back to
    // the default, opened when next needed.
    void useBackend(std::shared_ptr<IAudioBackend> backend);
    // The default: the device backend (OpenAL Soft) on `device` ("" for the system default), else silent
    // with one trace line.
    static std::shared_ptr<IAudioBackend> openDefaultBackend(const std::string& device = "");
    // Opens a device, or gives null and says why in `error`. Installed by the device backend's registration.
    static std::shared_ptr<IAudioBackend> (*openDevice)(const std::string& device, std::string* error);
    // What MORRIK_AUDIO asks for, else the default.
    static std::shared_ptr<IAudioBackend> openConfiguredBackend();

    // Every sound that has something to step registers here (weakly).
    void track(const std::shared_ptr<FlxSound>& sound);

private:
    std::vector<std::shared_ptr<FlxSound>> liveSounds();
    // liveSounds without a new list each frame: a reused one, unless a callback re-enters.
    template <typename F> void eachLive(F&& fn);
    std::vector<std::shared_ptr<FlxSound>> liveScratch_;
    bool liveBusy_ = false;

    std::shared_ptr<IAudioBackend> backend_;
    std::vector<std::weak_ptr<FlxSound>> live_;
};
