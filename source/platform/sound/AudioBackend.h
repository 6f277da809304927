#pragma once
// What FlxSound needs of an audio output. A voice plays one sound's data; the backend owns the device. Voices
// asked to play during a frame start together at the next commit (the end of the frame's sound step and of
// the frame itself), on the same sample of the mix, so a song's instrumental and voices started in one frame
// stay aligned; a stream sought while another plays is started where that one will be heard.
#include <memory>
#include <string>

struct SoundData;

class IAudioVoice {
public:
    virtual ~IAudioVoice() = default;
    // Starts from the current position, or goes on after pause().
    virtual void play() = 0;
    // Stops advancing and keeps the position.
    virtual void pause() = 0;
    // Halts and rewinds to 0.
    virtual void stop() = 0;
    // Milliseconds into the sound, in any state; a playing voice goes on from there.
    virtual void seek(double ms) = 0;
    // Milliseconds into the sound: smooth, and never backwards while playing.
    virtual double position() = 0;
    // True once a non-looping voice has played to its end; cleared by play(), stop() and seek().
    virtual bool ended() = 0;
    virtual void setGain(double gain) = 0;
    virtual void setPitch(double pitch) = 0;
    virtual void setLooping(bool looping) = 0;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual const char* name() const = 0;
    // Data is never null here; id is for diagnostics and recordings.
    virtual std::unique_ptr<IAudioVoice> createVoice(std::shared_ptr<const SoundData> data,
                                                     const std::string& id) = 0;
    // Once per frame, before the sounds are stepped, with the frame's elapsed seconds.
    virtual void update(double elapsed) { (void)elapsed; }
    // Starts the voices asked to play since the last commit.
    virtual void commit() {}
    // True once the device has gone away (unplugged); the front end then moves to a silent output.
    virtual bool lost() { return false; }
};
