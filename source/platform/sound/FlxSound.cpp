/*
 * Drives one backend voice through the states playing, paused and stopped, the last being both
 * flags false. Loading fetches shared data from the cache and makes a voice; without a voice the
 * sound is empty and the calls only keep state. step() then advances the fade, sends the output
 * settings and notices the end, which finish() reports through onComplete. generation_ changes
 * with a load, start or resume, so finish() can tell whether its callback has begun something new.
 */
#include "platform/sound/FlxSound.h"

#include <algorithm>
#include <cmath>

#include "platform/app/FlxG.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"

namespace {
// std::clamp lets NaN through, so values are filtered here before they are clamped.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

FlxSound::FlxSound() = default;
FlxSound::~FlxSound() = default;

void FlxSound::registerSelf() {
    if (registered_) return;
    // No shared_ptr owns the object while its constructor runs, so registration is tried from
    // loadEmbedded() and play() instead.
    auto self = std::static_pointer_cast<FlxSound>(weak_from_this().lock());
    // A sound outside a shared_ptr has nobody to step it; the game always makes them shared.
    if (!self) return;
    registered_ = true;
    FlxG::sound.track(self);
}

void FlxSound::loadEmbedded(const std::string& id, bool looped_, bool autoDestroy_,
                            std::function<void()> onComplete_) {
    if (destroyed_) return;
    voice_.reset();
    playing_ = paused_ = false;
    time_ = 0;
    fading_ = false;
    completeEmpty_ = false;
    // A load made inside onComplete must count as a new beginning, or finish() would go on to stop
    // or destroy the new sound.
    ++generation_;
    looped = looped_;
    autoDestroy = autoDestroy_;
    onComplete = std::move(onComplete_);
    id_ = id;
    data_ = SoundCache::get(id);
    if (data_) {
        voice_ = FlxG::sound.backend().createVoice(data_, id);
        // Data without a voice is dropped too, so length() is 0 as for any other empty sound.
        if (!voice_) data_.reset();
    }
    registerSelf();
}

void FlxSound::play(bool forceRestart, double startTime) {
    if (!exists || destroyed_) return;
    registerSelf();
    if (!forceRestart) {
        if (playing_) return;
        if (paused_) {
            resume();
            return;
        }
    }
    start(startTime);
}

void FlxSound::start(double ms) {
    ++generation_;
    paused_ = false;
    completeEmpty_ = false;
    if (!voice_) {
        playing_ = false;
        time_ = 0;
        // Nothing to play: a one-shot reports its end at once, so what waits for it goes on.
        if (autoDestroy && !looped) completeEmpty_ = true;
        return;
    }
    playing_ = true;
    // Gain, pitch and looping go out before play(), so the voice does not begin with old settings.
    applyOutput();
    voice_->seek(std::clamp(finiteOr(ms, 0), 0.0, length()));
    voice_->play();
}

void FlxSound::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    voice_->pause();
    // Read after the voice has paused, so the remembered time is the place where it halted.
    time_ = voice_->position();
}

void FlxSound::resume() {
    if (!paused_ || destroyed_) return;
    ++generation_;
    paused_ = false;
    playing_ = true;
    applyOutput();
    voice_->play();
}

void FlxSound::stop() {
    if (autoDestroy) {
        destroy();
        return;
    }
    if (voice_) voice_->stop();
    playing_ = paused_ = false;
    completeEmpty_ = false;
    time_ = 0;
}

void FlxSound::fadeIn(double duration, double from, double to) {
    if (destroyed_) return;
    // Set before play(), whose start() sends the volume, so a sound that begins here is first
    // heard at the starting level.
    volume = from;
    if (!playing_) play();
    fading_ = true;
    fadeFrom_ = from;
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    // Written as a negation so that a NaN duration, like zero or a negative one, jumps straight to
    // the target.
    if (!(duration > 0)) {
        volume = to;
        fading_ = false;
    }
}

void FlxSound::fadeOut(double duration, double to) {
    if (destroyed_) return;
    fading_ = true;
    // applyOutput() clamps the volume it is given, so a fade from an unclamped 3 down to 0 would
    // stay at full volume for two thirds of its time.
    fadeFrom_ = std::clamp(finiteOr(volume, 0), 0.0, 1.0);
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    if (!(duration > 0)) {
        volume = to;
        fading_ = false;
    }
}

double FlxSound::time() const {
    if (voice_ && (playing_ || paused_)) return voice_->position();
    return time_;
}

void FlxSound::setTime(double ms) {
    double t = std::clamp(finiteOr(ms, 0), 0.0, length());
    time_ = t;
    // A stopped sound only remembers it: play() starts at its own start time.
    if (voice_ && (playing_ || paused_)) voice_->seek(t);
}

double FlxSound::length() const {
    return data_ ? data_->lengthMs() : 0.0;
}

void FlxSound::update(double) {}

// Unlike stop(), this leaves an autoDestroy sound loaded.
void FlxSound::kill() {
    FlxBasic::kill();
    if (voice_) voice_->stop();
    playing_ = paused_ = false;
    completeEmpty_ = false;
    time_ = 0;
}

void FlxSound::destroy() {
    if (destroyed_) return;
    FlxBasic::destroy();
    if (voice_) voice_->stop();
    voice_.reset();
    data_.reset();
    playing_ = paused_ = false;
    fading_ = false;
    completeEmpty_ = false;
    time_ = 0;
    // Callbacks capture screen objects; let them go with the sound.
    onComplete = nullptr;
    group = nullptr;
    // The local pointer keeps the sound alive while the list lets go of its own. No member is used
    // after the removal, and stop() and finish() return right after calling destroy().
    if (auto self = std::dynamic_pointer_cast<FlxSound>(weak_from_this().lock()))
        FlxG::sound.list.remove(self, true);
}

void FlxSound::step(double elapsed) {
    if (destroyed_) return;
    if (fading_) {
        fadeElapsed_ += elapsed;
        // Going from 0.2 to 1 over 2 s, after 0.5 s k is 0.25 and the volume 0.4. Capping k at 1
        // makes a long frame land exactly on the target.
        double k = fadeDuration_ > 0 ? std::min(1.0, fadeElapsed_ / fadeDuration_) : 1.0;
        volume = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
        if (k >= 1) fading_ = false;
    }
    applyOutput();
    if (completeEmpty_) {
        // Cleared before finish(), because a callback that plays the empty sound again sets it
        // anew for the next step.
        completeEmpty_ = false;
        finish();
        return;
    }
    if (playing_ && voice_ && voice_->ended()) finish();
}

void FlxSound::finish() {
    int gen = generation_;
    playing_ = paused_ = false;
    // With both flags down time() returns this field, so the callback sees the sound at its end;
    // it goes back to 0 afterwards.
    time_ = length();
    // The copy also keeps the running function and its captures alive when it destroys the sound,
    // which clears onComplete.
    auto callback = onComplete; // the callback may replace or clear it
    if (callback) callback();
    // The callback may have restarted, reloaded or destroyed the sound: then it is no longer this ending.
    if (destroyed_ || gen != generation_) return;
    if (autoDestroy) {
        destroy();
        return;
    }
    time_ = 0;
    if (voice_) voice_->stop();
}

void FlxSound::applyOutput() {
    volume = std::clamp(finiteOr(volume, 0), 0.0, 1.0);
    if (!voice_) return;
    double g = volume * FlxG::sound.gain();
    if (group) g *= std::clamp(finiteOr(group->volume, 0), 0.0, 1.0);
    voice_->setGain(g);
    // A pitch of 0, a negative or a non-finite one plays at normal speed; 20 is held to 10.
    voice_->setPitch(pitch > 0 && std::isfinite(pitch) ? std::clamp(pitch, 0.01, 10.0) : 1.0);
    voice_->setLooping(looped);
}

void FlxSound::setVolume(double v) {
    volume = v;
    applyOutput();
}

void FlxSound::rebind(IAudioBackend& backend) {
    if (!data_ || destroyed_) return;
    // The position has to be taken from the old voice before the next line replaces it.
    double t = time();
    voice_ = backend.createVoice(data_, id_);
    if (!voice_) {
        data_.reset();
        playing_ = paused_ = false;
        time_ = 0;
        return;
    }
    applyOutput();
    if (playing_ || paused_) {
        voice_->seek(t);
        if (playing_) voice_->play();
    }
}
