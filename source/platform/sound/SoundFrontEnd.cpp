/*
 * Keeps one music sound and a group of effects, and drives them from the frame hooks through a
 * single output. Tracked sounds are held weakly; each walk first drops the freed and destroyed
 * ones, then takes strong references so that callbacks cannot free a sound in mid-walk. The output
 * is created by the first call that needs it, so the per-frame methods must work without one.
 * Replacing the output rebinds the live sounds to the new one.
 */
#include "platform/sound/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/sound/AudioBackend.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/sound/null/SilentBackend.h"
#include "platform/util/Trace.h"

SoundFrontEnd FlxG::sound;
std::shared_ptr<IAudioBackend> (*SoundFrontEnd::openDevice)(const std::string& device,
                                                            std::string* error) = nullptr;

// The hooks reach the static FlxG::sound and are appended without a check for duplicates, so a
// second call would step every sound twice a frame.
void hookSound() {
    auto& hooks = FrameHooks::get();
    hooks.sound.push_back([](double elapsed) { FlxG::sound.update(elapsed); });
    // Sounds started by the screen's update go out together at the end of the frame.
    hooks.sweep.push_back([] { FlxG::sound.flush(); });
    // Fades behave like the tweens they stand for: a switch leaves them where they are.
    hooks.clearManagers.push_back([] { FlxG::sound.cancelFades(); });
    // Persistent sounds stay. The music is never added to the list by playMusic, so this hook does
    // not reach it.
    hooks.destroySounds.push_back([] { FlxG::sound.destroy(false); });
}

SoundFrontEnd::SoundFrontEnd() = default;
SoundFrontEnd::~SoundFrontEnd() = default;

std::shared_ptr<FlxSound> SoundFrontEnd::playMusic(const std::string& id, double volume_, bool looped,
                                                   std::shared_ptr<FlxSoundGroup> group) {
    // Reusing the object keeps references held elsewhere pointing at the current music; only a
    // missing or destroyed one is replaced.
    if (!music || music->destroyed())
        music = std::make_shared<FlxSound>();
    else
        music->stop();
    music->loadEmbedded(id, looped);
    music->volume = volume_;
    // Set on every call, because the flag is public and may have been cleared on the reused
    // object.
    music->persist = true;
    music->group = std::move(group);
    music->play();
    return music;
}

std::shared_ptr<FlxSound> SoundFrontEnd::play(const std::string& id, double volume_, bool looped,
                                              std::shared_ptr<FlxSoundGroup> group, bool autoDestroy,
                                              std::function<void()> onComplete) {
    // autoPlay is passed as false because the sound is started here, once it has its volume and
    // group.
    auto s = load(id, volume_, looped, std::move(group), autoDestroy, false, std::move(onComplete));
    s->play();
    return s;
}

std::shared_ptr<FlxSound> SoundFrontEnd::load(const std::string& id, double volume_, bool looped,
                                              std::shared_ptr<FlxSoundGroup> group, bool autoDestroy,
                                              bool autoPlay, std::function<void()> onComplete) {
    auto s = std::make_shared<FlxSound>();
    s->loadEmbedded(id, looped, autoDestroy, std::move(onComplete));
    s->volume = volume_;
    s->group = std::move(group);
    list.add(s);
    if (autoPlay) s->play();
    return s;
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
}

// Changes the stored volume: at 0.95 a step of 0.1 gives 1.05, which is clamped to 1.
void SoundFrontEnd::changeVolume(double amount) {
    muted = false;
    // std::clamp lets a NaN through, so a non-finite volume goes to full and the amount is dropped
    // for that press.
    double v = std::isfinite(volume) ? volume + amount : 1.0;
    // Steps of 0.1 must land on tenths, not drift by rounding.
    volume = std::clamp(std::round(v * 1000.0) / 1000.0, 0.0, 1.0);
}

// The volume field can be written directly, so it is checked here on reading and the stored value
// is left alone: 1.5 is heard as 1, and NaN as 1 too.
double SoundFrontEnd::gain() const {
    return muted ? 0.0 : std::clamp(std::isfinite(volume) ? volume : 1.0, 0.0, 1.0);
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    list.forEach([&](const FlxSoundPtr& s) {
        if (forceDestroy || !s->persist) s->destroy();
    });
    // Destroyed sounds have left already; the null slots go too (the group re-indexes itself).
    auto& m = list.members;
    m.erase(std::remove(m.begin(), m.end(), nullptr), m.end());
}

void SoundFrontEnd::cancelFades() {
    // Goes through the live sounds rather than the list, so the music's fade is cancelled as well.
    eachLive([](const FlxSoundPtr& s) { s->cancelFade(); });
}

void SoundFrontEnd::update(double elapsed) {
    // One action a frame at most: mute wins over volume up, and up over down, when several keys go
    // down together.
    if (FlxG::keys.anyJustPressed(muteKeys))
        toggleMuted();
    else if (FlxG::keys.anyJustPressed(volumeUpKeys))
        changeVolume(0.1);
    else if (FlxG::keys.anyJustPressed(volumeDownKeys))
        changeVolume(-0.1);
    // Checked before the backend is updated, so the replacement already holds every live sound
    // when this frame's update and steps run.
    if (backend_ && backend_->lost()) {
        trace("the audio device went away: the game goes on silent");
        useBackend(std::make_shared<SilentBackend>());
    }
    // Without an output nothing was ever loaded, but an empty one-shot still has its end to report.
    if (backend_) backend_->update(elapsed);
    eachLive([&](const FlxSoundPtr& s) { s->step(elapsed); });
    // Comes after the steps, so a sound started by a completion callback is part of the same
    // batch.
    if (backend_) backend_->commit();
}

void SoundFrontEnd::flush() {
    // Does not call backend(), which would open a device merely because a frame ended.
    if (!backend_) return;
    eachLive([](const FlxSoundPtr& s) { s->applyOutput(); });
    backend_->commit();
}

IAudioBackend& SoundFrontEnd::backend() {
    // Every path of openConfiguredBackend ends in a real object, so the dereference below needs no
    // null check.
    if (!backend_) backend_ = openConfiguredBackend();
    return *backend_;
}

void SoundFrontEnd::useBackend(std::shared_ptr<IAudioBackend> next) {
    // Collected before the switch; the strong references keep each sound alive until it has been
    // rebound.
    auto sounds = liveSounds();
    backend_ = std::move(next);
    // Null: back to the default, opened when next needed.
    if (!backend_ && sounds.empty()) return;
    // Calls backend() rather than reading the member: after a null argument the first pass opens
    // the default output and the later ones reuse it.
    for (auto& s : sounds)
        s->rebind(backend());
}

std::shared_ptr<IAudioBackend> SoundFrontEnd::openDefaultBackend(const std::string& device) {
    // This text is traced as it stands when no opener is installed; otherwise the opener can
    // replace it with its own reason.
    std::string error = "no audio device backend";
    if (openDevice)
        if (auto opened = openDevice(device, &error)) return opened;
    trace("no audio output (", error, "): the game runs silent");
    return std::make_shared<SilentBackend>();
}

std::shared_ptr<IAudioBackend> SoundFrontEnd::openConfiguredBackend() {
    // An unset variable and an empty one count the same. An unknown value is traced and then
    // treated like "openal".
    const char* env = std::getenv("MORRIK_AUDIO");
    std::string want = env ? env : "";
    if (want == "silent") return std::make_shared<SilentBackend>();
    if (want == "record") return std::make_shared<RecordingBackend>();
    if (!want.empty() && want != "openal") trace("MORRIK_AUDIO=", want, " is not openal, silent or record");
    return openDefaultBackend();
}

void SoundFrontEnd::track(const std::shared_ptr<FlxSound>& sound) {
    // Makes repeated registration harmless: a duplicate entry would have the sound stepped twice a
    // frame.
    for (auto& w : live_)
        if (w.lock() == sound) return;
    live_.push_back(sound);
}

template <typename F> void SoundFrontEnd::eachLive(F&& fn) {
    // A callback has come back in while the scratch list is being walked. Refilling that list
    // would invalidate the outer loop, so the nested walk uses its own copy.
    if (liveBusy_) {
        for (auto& s : liveSounds())
            fn(s);
        return;
    }
    liveBusy_ = true;
    // Runs on every exit, exceptions included. The list is cleared first, while the busy flag is
    // still set, so a sound freed by the clearing that re-enters takes the copying path. Clearing
    // also keeps the scratch list from holding sounds alive between frames.
    struct Done {
        SoundFrontEnd* self;
        ~Done() {
            self->liveScratch_.clear();
            self->liveBusy_ = false;
        }
    } done{this};
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const std::weak_ptr<FlxSound>& w) {
                                   auto s = w.lock();
                                   return !s || s->destroyed();
                               }),
                live_.end());
    // A snapshot: a sound tracked by a callback waits for the next walk, and one destroyed by a
    // callback is still visited in this one.
    auto& out = liveScratch_;
    if (music && !music->destroyed()) out.push_back(music);
    for (auto& w : live_)
        if (auto s = w.lock(); s && s != music) out.push_back(std::move(s));
    for (auto& s : out)
        fn(s);
}

std::vector<std::shared_ptr<FlxSound>> SoundFrontEnd::liveSounds() {
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const std::weak_ptr<FlxSound>& w) {
                                   auto s = w.lock();
                                   return !s || s->destroyed();
                               }),
                live_.end());
    std::vector<std::shared_ptr<FlxSound>> out;
    // One extra place for the music, which need not be among the tracked sounds.
    out.reserve(live_.size() + 1);
    // The music first: the song's end is decided before the effects of the same frame.
    if (music && !music->destroyed()) out.push_back(music);
    // The music may be tracked too, so it is skipped here to appear only once.
    for (auto& w : live_)
        if (auto s = w.lock(); s && s != music) out.push_back(s);
    return out;
}
