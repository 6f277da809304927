#include "platform/sound/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Backends.h"
#include "platform/sound/AudioClock.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/RingQueue.h"
#include "platform/util/Trace.h"

namespace {

constexpr int STREAM_BUFFERS = 4;
constexpr long STREAM_BUFFER_FRAMES = 8192; // 4 × 186 ms queued at 44.1 kHz
constexpr auto PUMP_PERIOD = std::chrono::milliseconds(10);

// One lock for every OpenAL call: the current context is process-wide, and two backends may exist at once.
// Never destroyed: the front end is a static object that may close its device during exit.
std::recursive_mutex& alMutex() {
    static auto* m = new std::recursive_mutex;
    return *m;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ALenum formatOf(const SoundData& d) {
    return d.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

} // namespace

class ALVoice;

struct OpenALBackend::Core {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 44100;
    std::function<double()> clock;
    LPALGETSOURCEI64VSOFT getSourcei64v = nullptr;
    LPALCGETINTEGER64VSOFT getInteger64v = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool directChannels = false;
    bool disconnectExt = false;

    // With ALC_SOFT_device_clock, one smoothed clock of the mix serves every source: a source's position is
    // its offset read together with the device clock, moved on by how far the smoothed clock has run since.
    // So all sources of the device share one timeline, and a new one needs no warm-up of its own.
    bool deviceClock = false;
    AudioClock mixClock;
    double latency = 0; // seconds from mixing a sample to hearing it

    std::vector<ALVoice*> voices;
    std::vector<ALVoice*> pending;

    // Buffers of whole sounds, shared by their voices and deleted with the last of them.
    struct Buffer {
        Core* core;
        ALuint id = 0;
        ~Buffer();
    };
    std::map<const SoundData*, std::pair<std::weak_ptr<const SoundData>, std::weak_ptr<Buffer>>> buffers;

    std::thread pump;
    std::mutex pumpMutex;
    std::condition_variable pumpWake;
    bool quit = false;

    ~Core();
    void sampleMixClock(double now);
    double rawMixClock();
    void pumpLoop();
    void refillStreams();
    std::shared_ptr<Buffer> bufferFor(const std::shared_ptr<const SoundData>& data);
};

namespace {

// Holds the OpenAL lock with this core's context current.
class ALLock {
public:
    explicit ALLock(OpenALBackend::Core& core) : lock_(alMutex()) {
        if (core.context && alcGetCurrentContext() != core.context) alcMakeContextCurrent(core.context);
    }

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

} // namespace

OpenALBackend::Core::Buffer::~Buffer() {
    ALLock lock(*core);
    if (id) alDeleteBuffers(1, &id);
}

std::shared_ptr<OpenALBackend::Core::Buffer>
OpenALBackend::Core::bufferFor(const std::shared_ptr<const SoundData>& data) {
    auto it = buffers.find(data.get());
    if (it != buffers.end()) {
        auto owner = it->second.first.lock();
        auto buffer = it->second.second.lock();
        if (owner == data && buffer) return buffer;
    }
    auto buffer = std::make_shared<Buffer>();
    buffer->core = this;
    alGetError();
    alGenBuffers(1, &buffer->id);
    if (alGetError() != AL_NO_ERROR) {
        buffer->id = 0;
        return nullptr;
    }
    alBufferData(buffer->id, formatOf(*data), data->pcm.data(),
                 static_cast<ALsizei>(data->pcm.size() * sizeof(int16_t)), data->rate);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    buffers[data.get()] = {data, buffer};
    return buffer;
}

double OpenALBackend::Core::rawMixClock() {
    ALCint64SOFT v = 0;
    getInteger64v(device, ALC_DEVICE_CLOCK_SOFT, 1, &v);
    return static_cast<double>(v) / 1e9;
}

void OpenALBackend::Core::sampleMixClock(double now) {
    if (!deviceClock) return;
    ALCint64SOFT v[2] = {0, 0};
    getInteger64v(device, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, v);
    mixClock.observe(static_cast<double>(v[0]) / 1e9, now);
    latency = static_cast<double>(v[1]) / 1e9;
}

// One sound on one source. Positions count on the voice's own counter of frames played since its start
// (`base_`): a stream counts from the file frame it started at, a whole buffer from its beginning.
class ALVoice : public IAudioVoice {
public:
    using Core = OpenALBackend::Core;
    enum class State { Idle, Pending, Playing, Paused, Ended };

    ALVoice(std::shared_ptr<Core> core, std::shared_ptr<const SoundData> data, std::string id)
        : core_(std::move(core)), data_(std::move(data)), id_(std::move(id)), stream_(data_->streamed()) {
        clock_.rate = data_->rate;
        clock_.hold(0);
    }

    // False when OpenAL has no source or buffer left.
    bool init() {
        ALLock lock(*core_);
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            return false;
        }
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0, 0, 0);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
        // Music is mixed for stereo already: left stays left, with no virtual speakers in between.
        if (data_->channels == 2 && core_->directChannels)
            alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        if (stream_) {
            reader_ = PcmReader::open(data_);
            if (!reader_) return false;
            alGenBuffers(STREAM_BUFFERS, streamBuffers_);
            if (alGetError() != AL_NO_ERROR) return false;
            ownsStreamBuffers_ = true;
            scratch_.resize(static_cast<size_t>(STREAM_BUFFER_FRAMES * data_->channels));
        } else {
            buffer_ = core_->bufferFor(data_);
            if (!buffer_) return false;
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_->id));
        }
        core_->voices.push_back(this);
        return true;
    }

    ~ALVoice() override {
        ALLock lock(*core_);
        auto& v = core_->voices;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        unpend();
        if (source_) {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
        if (ownsStreamBuffers_) alDeleteBuffers(STREAM_BUFFERS, streamBuffers_);
        buffer_.reset();
    }

    void play() override {
        ALLock lock(*core_);
        if (state_ == State::Playing || state_ == State::Pending) return;
        double now = core_->clock();
        if (state_ == State::Paused && !needsPrepare_) {
            clock_.start(pausedCounter_, now); // goes on from where the source stands
        } else {
            if (state_ == State::Ended) pos_ = 0;
            needsPrepare_ = true;
            beginAt(pos_);
            clock_.start(counterOf(pos_), now);
        }
        requestedAt_ = now;
        state_ = State::Pending;
        core_->pending.push_back(this);
    }

    void pause() override {
        ALLock lock(*core_);
        if (state_ == State::Pending) {
            unpend();
            state_ = State::Paused;
            clock_.hold(needsPrepare_ ? counterOf(pos_) : pausedCounter_);
            return;
        }
        if (state_ != State::Playing) return;
        alSourcePause(source_);
        // Where the source will go on from. What was mixed before the pause is still heard, so this is also
        // where the heard position ends up.
        double raw = counterFromOffset(readOffset().first);
        pausedCounter_ = raw;
        pos_ = toFile(raw);
        needsPrepare_ = false;
        state_ = State::Paused;
        clock_.hold(raw);
    }

    void stop() override {
        ALLock lock(*core_);
        unpend();
        if (source_) alSourceStop(source_);
        state_ = State::Idle;
        pos_ = 0;
        needsPrepare_ = true;
        beginAt(0);
        clock_.hold(counterOf(0));
    }

    void seek(double ms) override {
        ALLock lock(*core_);
        double f = std::clamp(ms * data_->rate / 1000.0, 0.0, static_cast<double>(data_->frames));
        pos_ = f;
        needsPrepare_ = true;
        switch (state_) {
        case State::Playing:
            alSourceStop(source_);
            core_->pending.push_back(this);
            [[fallthrough]];
        case State::Pending: {
            double now = core_->clock();
            beginAt(f);
            clock_.start(counterOf(f), now);
            requestedAt_ = now;
            state_ = State::Pending;
            break;
        }
        case State::Paused:
            if (source_) alSourceStop(source_);
            beginAt(f);
            clock_.hold(counterOf(f));
            break;
        case State::Idle:
        case State::Ended:
            state_ = State::Idle;
            beginAt(f);
            clock_.hold(counterOf(f));
            break;
        }
    }

    double position() override {
        ALLock lock(*core_);
        poll();
        if (state_ != State::Playing) return pos_ * 1000.0 / data_->rate;
        double now = core_->clock();
        double counter;
        if (core_->deviceClock) {
            core_->sampleMixClock(now);
            auto [off, mixedAt] = readOffset();
            double heard =
                counterFromOffset(off) + (core_->mixClock.read(now) - mixedAt - core_->latency) * rate();
            // Not below the start until it is heard, and never backwards.
            counter = std::max({heard, floor_, lastOut_});
            lastOut_ = counter;
        } else {
            observe(now);
            counter = clock_.read(now);
        }
        return toFile(counter) * 1000.0 / data_->rate;
    }

    bool ended() override {
        ALLock lock(*core_);
        poll();
        return state_ == State::Ended;
    }

    void setGain(double gain) override {
        if (gain == gain_) return;
        ALLock lock(*core_);
        gain_ = gain;
        alSourcef(source_, AL_GAIN, static_cast<ALfloat>(gain));
    }

    void setPitch(double pitch) override {
        if (pitch == pitch_) return;
        ALLock lock(*core_);
        pitch_ = pitch;
        alSourcef(source_, AL_PITCH, static_cast<ALfloat>(pitch));
        clock_.setRate(rate(), core_->clock());
    }

    void setLooping(bool looping) override {
        if (looping == looping_) return;
        ALLock lock(*core_);
        looping_ = looping;
        if (stream_) {
            if (looping) eof_ = false;
        } else {
            alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        }
    }

    // --- for the backend, under the lock ---

    State state() const { return state_; }
    bool isStream() const { return stream_; }
    // True when the start must fill the source afresh rather than resume it.
    bool needsPrepare() const { return needsPrepare_; }
    double rate() const { return data_->rate * pitch_; }
    ALuint source() const { return source_; }
    double requestedAt() const { return requestedAt_; }

    // Readies the source to start `shift` frames after the requested start (before it when negative), so it
    // is heard where it was asked to be.
    void prepare(double shift) {
        if (!needsPrepare_) {
            floor_ = lastOut_ = pausedCounter_;
            return;
        }
        double start = pos_;
        double from = std::max(0.0, start + std::min(0.0, shift));
        beginAt(from);
        alSourceStop(source_);
        if (stream_) {
            alSourcei(source_, AL_BUFFER, 0);
            queued_.clear();
            free_.clear();
            for (ALuint b : streamBuffers_)
                free_.push_back(b);
            reader_->seek(base_);
            fill();
            long room = queuedFrames() - 1;
            if (shift > 0 && room > 0)
                alSourcei(source_, AL_SAMPLE_OFFSET,
                          static_cast<ALint>(std::min<double>(std::lround(shift), room)));
        } else {
            alSourceRewind(source_);
            alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(base_));
        }
        floor_ = lastOut_ = counterOf(start);
    }

    void started() {
        state_ = State::Playing;
        needsPrepare_ = false;
    }

    void unpend() {
        auto& p = core_->pending;
        p.erase(std::remove(p.begin(), p.end(), this), p.end());
    }

    void refill() {
        if (!stream_ || state_ != State::Playing) return;
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !queued_.empty()) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            unqueued_ += queued_.front();
            queued_.pop_front();
            free_.push_back(b);
        }
        fill();
        ALint st = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &st);
        if (st == AL_STOPPED && !queued_.empty()) {
            // Starved: the queue ran dry before a refill. Go on; the position picks up from what was played.
            traceLimited("audio stream ran dry: ", id_);
            alSourcePlay(source_);
            clock_.start(static_cast<double>(unqueued_), core_->clock());
        }
    }

    // Without a device clock: a reading of this source alone, for its own smoothed clock.
    void observe(double now) {
        if (core_->deviceClock || state_ != State::Playing) return;
        ALint st = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &st);
        if (st != AL_PLAYING) return;
        double off = 0, latency = 0;
        if (core_->getSourcei64v) {
            ALint64SOFT v[2] = {0, 0};
            core_->getSourcei64v(source_, AL_SAMPLE_OFFSET_LATENCY_SOFT, v);
            off = static_cast<double>(v[0]) / 4294967296.0;
            latency = static_cast<double>(v[1]) / 1e9;
        } else {
            ALint o = 0;
            alGetSourcei(source_, AL_SAMPLE_OFFSET, &o);
            off = o;
        }
        clock_.observe(counterFromOffset(off) - latency * rate(), now);
    }

private:
    // The offset into the queue (or buffer), and the device clock of the mix it stands at when known.
    std::pair<double, double> readOffset() {
        if (core_->deviceClock) {
            ALint64SOFT v[2] = {0, 0};
            core_->getSourcei64v(source_, AL_SAMPLE_OFFSET_CLOCK_SOFT, v);
            return {static_cast<double>(v[0]) / 4294967296.0, static_cast<double>(v[1]) / 1e9};
        }
        ALint o = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &o);
        return {static_cast<double>(o), 0.0};
    }

    // The voice starts over at file frame f: its counter restarts there.
    void beginAt(double f) {
        base_ = static_cast<int64_t>(f);
        if (stream_) {
            unqueued_ = 0;
            eof_ = false;
        } else {
            wraps_ = 0;
            lastOffset_ = static_cast<double>(base_);
        }
    }

    // The counter value of file frame f since the current start.
    double counterOf(double f) const { return stream_ ? f - static_cast<double>(base_) : f; }

    double counterFromOffset(double off) {
        if (stream_) return static_cast<double>(unqueued_) + off;
        if (looping_ && off + 0.5 < lastOffset_) ++wraps_;
        lastOffset_ = off;
        return static_cast<double>(wraps_) * static_cast<double>(data_->frames) + off;
    }

    double toFile(double counter) const {
        double f = stream_ ? static_cast<double>(base_) + counter : counter;
        double len = static_cast<double>(data_->frames);
        if (len <= 0) return 0;
        if (looping_) return std::fmod(std::max(0.0, f), len);
        return std::clamp(f, 0.0, len);
    }

    long queuedFrames() const {
        long n = 0;
        for (size_t i = 0; i < queued_.size(); ++i)
            n += queued_[i];
        return n;
    }

    // Notices the end of a sound, and feeds a stream that ran dry.
    void poll() {
        if (state_ != State::Playing) return;
        if (stream_) refill();
        ALint st = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &st);
        if (st != AL_STOPPED) return;
        if (stream_ && !queued_.empty()) return;
        state_ = State::Ended;
        pos_ = static_cast<double>(data_->frames);
        needsPrepare_ = true;
        clock_.hold(counterOf(pos_));
    }

    void fill() {
        while (!free_.empty() && !eof_) {
            long got = 0;
            long want = STREAM_BUFFER_FRAMES;
            bool wrapped = false;
            while (got < want) {
                long n = reader_->read(scratch_.data() + got * data_->channels, want - got);
                if (n > 0) {
                    got += n;
                    continue;
                }
                // At the end: a looping stream goes on from the start, once per buffer so an empty file
                // cannot spin.
                if (looping_ && data_->frames > 0 && !wrapped && reader_->seek(0)) {
                    wrapped = true;
                    continue;
                }
                if (!looping_) eof_ = true;
                break;
            }
            if (got == 0) break;
            ALuint b = free_.front();
            free_.pop_front();
            alBufferData(b, formatOf(*data_), scratch_.data(),
                         static_cast<ALsizei>(got * data_->channels * sizeof(int16_t)), data_->rate);
            alSourceQueueBuffers(source_, 1, &b);
            queued_.push_back(got);
        }
    }

    std::shared_ptr<Core> core_;
    std::shared_ptr<const SoundData> data_;
    std::string id_;
    bool stream_;
    ALuint source_ = 0;
    std::shared_ptr<Core::Buffer> buffer_;

    std::unique_ptr<PcmReader> reader_;
    ALuint streamBuffers_[STREAM_BUFFERS] = {};
    bool ownsStreamBuffers_ = false;
    RingQueue<ALuint> free_;
    RingQueue<long> queued_; // frames in each queued buffer, oldest first
    std::vector<int16_t> scratch_;
    int64_t unqueued_ = 0; // frames of buffers played and taken off the queue since the start
    bool eof_ = false;

    int64_t base_ = 0; // the file frame of the current start
    int64_t wraps_ = 0;
    double lastOffset_ = 0;

    State state_ = State::Idle;
    bool needsPrepare_ = true;
    double pos_ = 0; // file frames, while not playing
    double pausedCounter_ = 0;
    double requestedAt_ = 0;
    double floor_ = 0;   // the counter at the start asked for
    double lastOut_ = 0; // the last position given, on the counter
    double gain_ = -1;
    double pitch_ = 1;
    bool looping_ = false;
    AudioClock clock_; // only without a device clock
};

OpenALBackend::Core::~Core() {
    {
        std::lock_guard<std::mutex> lk(pumpMutex);
        quit = true;
    }
    pumpWake.notify_all();
    if (pump.joinable()) pump.join();
    std::lock_guard<std::recursive_mutex> lock(alMutex());
    if (context) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

void OpenALBackend::Core::pumpLoop() {
    std::unique_lock<std::mutex> lk(pumpMutex);
    while (!quit) {
        pumpWake.wait_for(lk, PUMP_PERIOD);
        if (quit) break;
        lk.unlock();
        refillStreams();
        lk.lock();
    }
}

void OpenALBackend::Core::refillStreams() {
    ALLock lock(*this);
    for (auto* v : voices)
        v->refill();
}

std::shared_ptr<OpenALBackend> OpenALBackend::open(const OpenALOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<OpenALBackend> {
        if (error) *error = why;
        return nullptr;
    };
    auto core = std::make_shared<Core>();
    core->loopback = options.loopback;
    core->frequency = options.frequency;
    core->clock = options.clock ? options.clock : steadySeconds;
    std::lock_guard<std::recursive_mutex> lock(alMutex());
    std::vector<ALCint> attrs;
    if (options.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("no ALC_SOFT_loopback");
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        core->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !core->renderSamples) return fail("no loopback entry points");
        core->device = openLoopback(nullptr);
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT};
    } else {
        core->device = alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
    }
    if (!core->device) return fail("the audio device does not open");
    attrs.insert(attrs.end(), {ALC_FREQUENCY, options.frequency, 0});
    core->context = alcCreateContext(core->device, attrs.data());
    if (!core->context) return fail("no audio context");
    alcMakeContextCurrent(core->context);
    ALCint freq = 0;
    alcGetIntegerv(core->device, ALC_FREQUENCY, 1, &freq);
    if (freq > 0) core->frequency = freq;
    alDistanceModel(AL_NONE);
    core->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    core->disconnectExt = alcIsExtensionPresent(core->device, "ALC_EXT_disconnect");
    if (alIsExtensionPresent("AL_SOFT_source_latency"))
        core->getSourcei64v =
            reinterpret_cast<LPALGETSOURCEI64VSOFT>(alGetProcAddress("alGetSourcei64vSOFT"));
    if (alcIsExtensionPresent(core->device, "ALC_SOFT_device_clock"))
        core->getInteger64v =
            reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(core->device, "alcGetInteger64vSOFT"));
    core->deviceClock = core->getSourcei64v && core->getInteger64v;
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        core->deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        core->processUpdates =
            reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    if (core->deviceClock) core->mixClock.start(core->rawMixClock(), core->clock());
    if (options.pumpThread) core->pump = std::thread([c = core.get()] { c->pumpLoop(); });
    return std::shared_ptr<OpenALBackend>(new OpenALBackend(std::move(core)));
}

OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<IAudioVoice> OpenALBackend::createVoice(std::shared_ptr<const SoundData> data,
                                                        const std::string& id) {
    auto v = std::make_unique<ALVoice>(core_, std::move(data), id);
    if (!v->init()) {
        traceLimited("no audio source left for ", id);
        return nullptr;
    }
    return v;
}

void OpenALBackend::update(double) {
    ALLock lock(*core_);
    double now = core_->clock();
    core_->sampleMixClock(now);
    for (auto* v : core_->voices) {
        v->refill();
        v->observe(now);
    }
}

void OpenALBackend::commit() {
    ALLock lock(*core_);
    auto& pending = core_->pending;
    if (pending.empty()) return;
    double now = core_->clock();
    core_->sampleMixClock(now);

    // A stream sought or started while another plays is placed where it was asked to be heard: a source
    // started now is first mixed at the device clock's current value, and heard `latency` after that mix.
    // Started from a later frame (or an earlier one), it is heard in step with the rest. Resumed sources
    // cannot be moved, so a batch that holds one starts as it stands, all together.
    bool anyResume =
        std::any_of(pending.begin(), pending.end(), [](ALVoice* v) { return !v->needsPrepare(); });
    bool othersPlay = std::any_of(core_->voices.begin(), core_->voices.end(), [](ALVoice* v) {
        return v->state() == ALVoice::State::Playing && v->isStream();
    });
    bool align = core_->deviceClock && othersPlay && !anyResume;

    if (core_->deferUpdates) core_->deferUpdates();
    double lag = 0; // seconds from the smoothed clock now to the mix the new sources join
    if (align) lag = core_->rawMixClock() + core_->latency - core_->mixClock.read(now);
    std::vector<ALuint> sources;
    for (auto* v : pending) {
        double shift = align && v->isStream() ? ((now - v->requestedAt()) + lag) * v->rate() : 0.0;
        v->prepare(shift);
        sources.push_back(v->source());
    }
    alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
    if (core_->processUpdates) core_->processUpdates();
    for (auto* v : pending)
        v->started();
    pending.clear();
}

void OpenALBackend::renderSamples(int frames, int16_t* out) {
    if (!core_->renderSamples) return;
    std::vector<int16_t> scratch;
    // In pieces, refilling between them, so a long render cannot drain a stream's queue.
    constexpr int PIECE = 1024;
    while (frames > 0) {
        int n = std::min(frames, PIECE);
        {
            ALLock lock(*core_);
            for (auto* v : core_->voices)
                v->refill();
            if (!out) scratch.resize(static_cast<size_t>(n) * 2);
            core_->renderSamples(core_->device, out ? out : scratch.data(), n);
        }
        if (out) out += static_cast<ptrdiff_t>(n) * 2;
        frames -= n;
    }
}

bool OpenALBackend::lost() {
    if (!core_->disconnectExt) return false;
    ALLock lock(*core_);
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(core_->device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_FALSE;
}

int OpenALBackend::frequency() const {
    return core_->frequency;
}

std::string OpenALBackend::deviceName() const {
    ALLock lock(*core_);
    const ALCchar* n = alcGetString(core_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

double OpenALBackend::outputLatency() const {
    ALLock lock(*core_);
    core_->sampleMixClock(core_->clock());
    return core_->latency;
}

void registerOpenALBackend() {
    SoundFrontEnd::openDevice = [](const std::string& device,
                                   std::string* error) -> std::shared_ptr<IAudioBackend> {
        OpenALOptions options;
        options.device = device;
        return OpenALBackend::open(options, error);
    };
}
