#pragma once
// One sound the game can play: a short effect decoded whole, or music streamed from its file. Every call is
// safe on an empty sound (nothing loaded, or a file that failed to load), whose length is 0. A sound lives in
// a shared_ptr; the sound front end steps every loaded sound once per frame (fades, volume, completion),
// whether or not it is in FlxG::sound.list, which only decides what a screen switch destroys.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/FlxBasic.h"

class IAudioVoice;
class IAudioBackend;
struct SoundData;

// A volume shared by the sounds that point at it.
class FlxSoundGroup {
public:
    explicit FlxSoundGroup(double volume = 1) : volume(volume) {}
    double volume = 1;
};

class FlxSound : public FlxBasic {
public:
    FlxSound();
    ~FlxSound() override;
    const char* className() const override { return "flixel.sound.FlxSound"; }

    // 0..1; a write outside is clamped when the sound is next stepped, or at once through setVolume. Heard
    // at volume × group × global.
    double volume = 1;
    // Playback speed.
    double pitch = 1;
    bool looped = false;
    // Kept by a screen switch although listed.
    bool persist = false;
    // Destroyed when it ends or is stopped.
    bool autoDestroy = false;
    std::shared_ptr<FlxSoundGroup> group;
    // Runs once, on the main thread in the sound step, when a non-looping sound reaches its end.
    std::function<void()> onComplete;

    // Replaces whatever was loaded; a sound that cannot be loaded is traced and left empty.
    void loadEmbedded(const std::string& id, bool looped = false, bool autoDestroy = false,
                      std::function<void()> onComplete = nullptr);
    // Playing and not forced: nothing. Paused (and not forced): resumes. Otherwise starts at startTime ms.
    void play(bool forceRestart = false, double startTime = 0);
    void pause();
    void resume();
    // Rewinds to 0; an autoDestroy sound is destroyed instead.
    void stop();
    // Sets the volume to `from`, plays if not playing, then moves the volume to `to` over duration seconds.
    // Fades run in the sound step and stop where they are at a screen switch.
    void fadeIn(double duration = 1, double from = 0, double to = 1);
    // Moves the volume to `to`; does not stop the sound.
    void fadeOut(double duration = 1, double to = 0);

    // Milliseconds into the sound; a write seeks, also while paused. Smooth and monotonic while playing.
    double time() const;
    void setTime(double ms);
    // Milliseconds; 0 when empty.
    double length() const;
    bool playing() const { return playing_; }
    // The asset id loaded, "" when none.
    const std::string& assetId() const { return id_; }

    // Sounds are stepped by the sound front end, so adding one to a group never steps it twice.
    void update(double elapsed) override;
    void kill() override;
    // Stops, releases the data and leaves FlxG::sound.list. Harmless twice.
    void destroy() override;

    // --- for the sound front end ---
    void step(double elapsed);
    // Sends volume, pitch and looping to the output.
    void applyOutput();
    // Clamped and heard at once (writes by name).
    void setVolume(double v);
    void cancelFade() { fading_ = false; }
    // Moves to another backend, keeping position and state.
    void rebind(IAudioBackend& backend);

private:
    void start(double ms);
    void finish();
    void registerSelf();

    std::string id_;
    std::shared_ptr<const SoundData> data_;
    std::unique_ptr<IAudioVoice> voice_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    // An empty one-shot has nothing to play: it completes at the next step, so whoever waits for it goes on.
    bool completeEmpty_ = false;
    // Bumped by every start, so completion can tell whether onComplete restarted the sound.
    int generation_ = 0;
    bool registered_ = false;

    bool fading_ = false;
    double fadeFrom_ = 0, fadeTo_ = 0, fadeDuration_ = 0, fadeElapsed_ = 0;
};

using FlxSoundPtr = std::shared_ptr<FlxSound>;
