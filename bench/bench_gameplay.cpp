// The gameplay screen's frame on the null backends: a 10,000-note chart played by the autoplayer (update and
// draw); a Tutorial-length chart scaled to 1,000, 10,000 and 100,000 notes, played through by the autoplayer
// with every hit's pop-up and splash; and a steady frame with 50 and with 2,000 notes on screen, counting
// draw calls (batches as the GL renderer issues them) and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchGame.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "core/Conductor.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/Video.h"
#include "platform/assets/Assets.h"
#include "platform/camera/FlxCamera.h"
#include "platform/render/Renderer.h"
#include "startup/Startup.h"

namespace {

Dynamic chartOf(const std::vector<Dynamic>& entries, double sectionMs) {
    Dynamic sections = Dynamic::array();
    size_t next = 0;
    for (double start = 0; next < entries.size(); start += sectionMs) {
        Dynamic list = Dynamic::array();
        while (next < entries.size() && entries[next].at(0).asFloat() < start + sectionMs)
            list.push(entries[next++]);
        sections.push(
            Dynamic::record({{"sectionNotes", list}, {"mustHitSection", true}, {"lengthInSteps", 16}}));
    }
    return Dynamic::record({{"song", "Bench"},
                            {"notes", sections},
                            {"bpm", 150},
                            {"needsVoices", false},
                            {"speed", 1},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

std::shared_ptr<Main> enter(const Dynamic& chart, bool autoplay) {
    bench::headlessGame();
    PlayState::SONG = chart;
    PlayState::isStoryMode = false;
    PlayState::cpuControlled = autoplay;
    auto play = std::make_shared<PlayState>();
    Main::titleFactory = [play] { return play; };
    auto m = Main::main();
    m->game->step(1.0 / 60, 1);
    return m;
}

void frame(Main& m) {
    m.game->step(1.0 / 60, 1);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_GameplayFrame10kNotes(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<Dynamic> entries;
    // 10,000 notes over 100 s on both sides, one in eight held for up to a beat.
    for (int i = 0; i < 10000; ++i) {
        double t = 3000 + i * 10.0;
        int code = static_cast<int>(rng() % 8);
        double hold = rng() % 8 == 0 ? 100.0 * (1 + rng() % 4) : 0;
        entries.push_back(Dynamic::array({t, code, hold}));
    }
    auto m = enter(chartOf(entries, 1600), true);
    // Into the song.
    while (Conductor::songPosition < 5000)
        frame(*m);
    std::vector<double> ms;
    ms.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame(*m);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p99_ms"] = bench::percentile(ms, 0.99);
    auto& r = Application::current().window().renderer();
    state.counters["drawCalls"] = r.lastStats.drawCalls;
    state.counters["batches"] = r.lastStats.batches;
    m->game.reset();
    PlayState::SONG = Dynamic();
}
BENCHMARK(BM_GameplayFrame10kNotes)->Iterations(1200)->Unit(benchmark::kMillisecond);

// The Tutorial's length (54.7 s at 100 bpm) with N notes spread evenly over it, both sides, one in eight held
// for one to four steps, and the autoplayer hitting them all: each player hit shows its pop-up and splash.
// Counted over the frames of the song itself, from its start.
void BM_GameplayAutoplay(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr double FIRST = 1000, LAST = 54700, BPM = 100;
    std::mt19937 rng(11);
    std::vector<Dynamic> entries;
    entries.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = FIRST + (LAST - FIRST) * i / n;
        int code = static_cast<int>(rng() % 8);
        double hold = rng() % 8 == 0 ? 150.0 * (1 + rng() % 4) : 0;
        entries.push_back(Dynamic::array({t, code, hold}));
    }
    Dynamic chart = chartOf(entries, 60000 / BPM * 4);
    chart.set("bpm", BPM);
    auto m = enter(chart, true);
    while (Conductor::songPosition < 0)
        frame(*m);
    auto& renderer = Application::current().window().renderer();
    long allocs = 0, frames = 0;
    int maxCalls = 0;
    std::vector<double> ms;
    ms.reserve(1 << 14);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            alloc_counter::Scope counted;
            frame(*m);
            allocs += counted.value();
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
        maxCalls = std::max(maxCalls, renderer.lastStats.drawCalls);
    }
    state.counters["median_ms"] = median(ms);
    state.counters["p99_ms"] = bench::percentile(ms, 0.99);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["drawCalls_max"] = maxCalls;
    m->game.reset();
    PlayState::SONG = Dynamic();
}
BENCHMARK(BM_GameplayAutoplay)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2400)
    ->Unit(benchmark::kMillisecond);

// N player notes within 200 ms of 6 s: while the clock runs from 4.75 s to 5.97 s all of them are live, on
// screen and scrolling, and none is judged.
void BM_GameplaySteadyFrameNotesOnScreen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Dynamic> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(Dynamic::array({6000 + 200.0 * i / n, i % 4, 0}));
    auto m = enter(chartOf(entries, 1600), false);
    while (Conductor::songPosition < 4750)
        frame(*m);
    auto* play = static_cast<PlayState*>(FlxG::state.get());
    long allocs = 0, frames = 0;
    int minCalls = 1 << 30, maxCalls = 0, onScreen = 0;
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        if (Conductor::songPosition > 5950) {
            state.PauseTiming();
            m->game.reset();
            m = enter(chartOf(entries, 1600), false);
            while (Conductor::songPosition < 4750)
                frame(*m);
            play = static_cast<PlayState*>(FlxG::state.get());
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        {
            alloc_counter::Scope counted;
            frame(*m);
            allocs += counted.value();
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
        int calls = Application::current().window().renderer().lastStats.drawCalls;
        minCalls = std::min(minCalls, calls);
        maxCalls = std::max(maxCalls, calls);
        onScreen = play->notes->countLiving();
    }
    state.counters["notesOnScreen"] = onScreen;
    state.counters["drawCalls_max"] = maxCalls;
    state.counters["drawCalls_min"] = minCalls;
    state.counters["batches"] = Application::current().window().renderer().lastStats.batches;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["median_ms"] = median(ms);
    m->game.reset();
    PlayState::SONG = Dynamic();
}
BENCHMARK(BM_GameplaySteadyFrameNotesOnScreen)
    ->Arg(50)
    ->Arg(2000)
    ->Iterations(70)
    ->Unit(benchmark::kMillisecond);

} // namespace
