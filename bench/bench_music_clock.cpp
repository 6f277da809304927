// The music clock over two minutes of play: the instrumental and the voices stream on an OpenAL Soft
// loopback device that the benchmark mixes itself, one device period at a time as a device's mixer would,
// on a device clock that may drift from the frame clock, while game frames of uneven length read the music
// time. Arguments: device period (samples), frame rate, frame jitter (µs, ±), device drift (ppm).
// Counters:
//   backward_steps  frames whose music.time was below the previous frame's (must be 0)
//   drift_max / drift_mean (ms)  |music.time - what the device has played, less the output latency|
//   step_max (ms)   the largest frame-to-frame change of music.time beyond the frame's own length
//   voices_max (ms) |voices.time - music.time|, after a resync every 10 s as the game does
//   allocs          heap allocations in the game's side of the frames after the first 5 s, resyncs aside
//                   (must be 0: a steady music frame allocates nothing)
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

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
constexpr double SECONDS = 120;

struct Run {
    double driftMax = 0, driftSum = 0, stepMax = 0, voicesMax = 0;
    long backwardSteps = 0, allocs = 0;
    int samples = 0;
};

Run play(int period, int fps, double jitter, double driftPpm) {
    double now = 0;
    OpenALOptions o;
    o.loopback = true;
    o.pumpThread = false;
    o.frequency = RATE;
    o.clock = [&] { return now; };
    auto al = OpenALBackend::open(o);
    Run m;
    if (!al) return m;
    FlxG::sound.useBackend(al);
    int length = static_cast<int>((SECONDS + 15) * 1000);
    SoundCache::put("bench:inst", SoundData::silence(length, RATE));
    SoundCache::put("bench:voices", SoundData::silence(length, RATE));

    auto voices = std::make_shared<FlxSound>();
    voices->loadEmbedded("bench:voices");
    auto music = FlxG::sound.playMusic("bench:inst", 1, false);
    voices->play();
    FlxG::sound.flush();
    // The device's own clock: it plays RATE samples per one of its seconds, which run faster or slower.
    const double deviceRate = RATE * (1 + driftPpm * 1e-6);
    int64_t mixed = 0;
    double last = 0, nextResync = 10;
    uint32_t seed = 7;
    while (now < SECONDS) {
        seed = seed * 1664525u + 1013904223u;
        double dt = 1.0 / fps + jitter * (static_cast<double>(seed) / 4294967296.0 - 0.5) * 2;
        now += dt;
        while (static_cast<double>(mixed + period) <= now * deviceRate) {
            al->renderSamples(period);
            mixed += period;
        }
        bool steady = now > 5 && now <= nextResync;
        long before = alloc_counter::count.load();
        if (steady) alloc_counter::counting = true;
        FlxG::sound.update(dt);
        double t = music->time();
        double voicesAt = voices->time();
        FlxG::sound.flush();
        alloc_counter::counting = false;
        if (steady) m.allocs += alloc_counter::count.load() - before;
        if (now > 1) {
            double heard = now * deviceRate * 1000.0 / RATE - al->outputLatency() * 1000;
            double drift = std::abs(t - heard);
            m.driftMax = std::max(m.driftMax, drift);
            m.driftSum += drift;
            m.stepMax = std::max(m.stepMax, std::abs((t - last) - dt * 1000));
            m.voicesMax = std::max(m.voicesMax, std::abs(voicesAt - t));
            ++m.samples;
        }
        if (t < last) ++m.backwardSteps;
        if (now > nextResync) {
            nextResync += 10;
            voices->pause();
            voices->setTime(music->time());
            voices->play();
            FlxG::sound.flush();
        }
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

} // namespace

static void BM_MusicClock(benchmark::State& state) {
    int period = static_cast<int>(state.range(0));
    int fps = static_cast<int>(state.range(1));
    double jitter = static_cast<double>(state.range(2)) / 1e6;
    double drift = static_cast<double>(state.range(3));
    Run m;
    for (auto _ : state)
        m = play(period, fps, jitter, drift);
    state.counters["backward_steps"] = static_cast<double>(m.backwardSteps);
    state.counters["drift_max"] = m.driftMax;
    state.counters["drift_mean"] = m.samples ? m.driftSum / m.samples : 0;
    state.counters["step_max"] = m.stepMax;
    state.counters["voices_max"] = m.voicesMax;
    state.counters["allocs"] = static_cast<double>(m.allocs);
}
// Device periods of 256, 1024 and 4096 samples; 60, 144 and 240 frames a second with ±2 ms of jitter on a
// device 300 ppm fast; then the still frame, and drift either way at the default period.
BENCHMARK(BM_MusicClock)
    ->ArgNames({"period", "fps", "jitter_us", "drift_ppm"})
    ->ArgsProduct({{256, 1024, 4096}, {60, 144, 240}, {2000}, {300}})
    ->Args({1024, 60, 0, 0})
    ->Args({1024, 60, 4000, -300})
    ->Args({1024, 60, 4000, 1000})
    ->Args({4096, 240, 1000, -1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
