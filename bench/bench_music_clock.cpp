// Music time against the clock over a simulated minute of play: the instrumental and the voices stream on an
// OpenAL Soft loopback device that the benchmark mixes itself, one mix period at a time as a device's mixer
// would, while game frames of uneven length read the music time. Counters (milliseconds):
//   drift_max / drift_mean  |music.time - what the mix has played, less the output latency|
//   step_max                the largest frame-to-frame change of music.time beyond the frame's own length
//   voices_max              |voices.time - music.time|, after a resync every 10 s as the game does
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/FlxG.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/openal/OpenALBackend.h"

namespace {

constexpr int RATE = 44100;
constexpr int PERIOD = 1024;

struct Minute {
    double driftMax = 0, driftSum = 0, stepMax = 0, voicesMax = 0;
    int samples = 0;
};

Minute playMinute(double frameJitter) {
    double now = 0;
    OpenALOptions o;
    o.loopback = true;
    o.pumpThread = false;
    o.frequency = RATE;
    o.clock = [&] { return now; };
    auto al = OpenALBackend::open(o);
    Minute m;
    if (!al) return m;
    FlxG::sound.useBackend(al);
    SoundCache::put("bench:inst", SoundData::silence(75000, RATE));
    SoundCache::put("bench:voices", SoundData::silence(75000, RATE));

    auto voices = std::make_shared<FlxSound>();
    voices->loadEmbedded("bench:voices");
    auto music = FlxG::sound.playMusic("bench:inst", 1, false);
    voices->play();
    FlxG::sound.flush();
    int64_t mixed = 0, start = 0;
    double last = 0, nextResync = 10;
    uint32_t seed = 7;
    while (now < 60) {
        seed = seed * 1664525u + 1013904223u;
        double dt = 1.0 / 60 + frameJitter * (static_cast<double>(seed) / 4294967296.0 - 0.5) * 2;
        now += dt;
        while (static_cast<double>(mixed + PERIOD) <= now * RATE) {
            al->renderSamples(PERIOD);
            mixed += PERIOD;
        }
        FlxG::sound.update(dt);
        double t = music->time();
        if (now > 1) {
            double heard =
                (now * RATE - static_cast<double>(start)) * 1000.0 / RATE - al->outputLatency() * 1000;
            double drift = std::abs(t - heard);
            m.driftMax = std::max(m.driftMax, drift);
            m.driftSum += drift;
            m.stepMax = std::max(m.stepMax, std::abs((t - last) - dt * 1000));
            m.voicesMax = std::max(m.voicesMax, std::abs(voices->time() - t));
            ++m.samples;
        }
        if (now > nextResync) {
            nextResync += 10;
            voices->pause();
            voices->setTime(music->time());
            voices->play();
        }
        FlxG::sound.flush();
        last = t;
    }
    voices->destroy();
    music->destroy();
    FlxG::sound.music = nullptr;
    FlxG::sound.useBackend(nullptr);
    SoundCache::remove("bench:inst");
    SoundCache::remove("bench:voices");
    return m;
}

void report(benchmark::State& state, const Minute& m) {
    state.counters["drift_max"] = m.driftMax;
    state.counters["drift_mean"] = m.samples ? m.driftSum / m.samples : 0;
    state.counters["step_max"] = m.stepMax;
    state.counters["voices_max"] = m.voicesMax;
}

} // namespace

static void BM_MusicClockOverAMinute(benchmark::State& state) {
    double jitter = static_cast<double>(state.range(0)) / 1000.0;
    Minute m;
    for (auto _ : state)
        m = playMinute(jitter);
    report(state, m);
}
// Frame jitter of 0 and ±4 ms.
BENCHMARK(BM_MusicClockOverAMinute)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
