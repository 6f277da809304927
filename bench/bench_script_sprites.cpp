// Script sprites at scale, on the null backends: a song script makes N sprites of one shared picture in its
// onCreate and puts them on the stage, half behind and half in front of the characters. create_ms is that
// onCreate; median_ms a gameplay frame (update and draw) with all of them on stage, cpu_median_ms the same in
// the thread's own time. Then each script call over all N tags: touch_ms writes a field by tag, remake_ms
// makes each one again under its tag and adds it, remove_ms takes each one off the stage. Every one of
// these costs the same per sprite at any count, so all grow with N and no faster.
#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "core/Conductor.h"
#include "core/Main.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/Video.h"
#include "platform/render/Renderer.h"
#include "scripting/TembraLua.h"

namespace {

Dynamic quietChart() {
    Dynamic notes = Dynamic::array();
    for (int i = 0; i < 4; ++i)
        notes.push(Dynamic::record({{"sectionNotes", Dynamic::array()}, {"mustHitSection", true}}));
    return Dynamic::record({{"song", "Bench"},
                            {"notes", notes},
                            {"bpm", 120},
                            {"needsVoices", false},
                            {"speed", 1},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

// N sprites on a grid that covers the screen, so that every one of them is drawn.
std::string spriteScript(int n) {
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("morrik-bench-sprites-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".lua"))
            .string();
    std::ofstream out(path);
    out << "function onCreate()\n"
           "    for i = 1, "
        << n
        << " do\n"
           "        local tag = 'sprite' .. i\n"
           "        makeLuaSprite(tag, 'menuDesat', (i % 64) * 20, (math.floor(i / 64) % 36) * 20)\n"
           "        setPropertyLuaSprite(tag, 'scale.x', 0.02)\n"
           "        setPropertyLuaSprite(tag, 'scale.y', 0.02)\n"
           "        addLuaSprite(tag, i % 2 == 0)\n"
           "    end\n"
           "end\n"
           "function remakeAll()\n"
           "    for i = 1, "
        << n
        << " do\n"
           "        local tag = 'sprite' .. i\n"
           "        makeLuaSprite(tag, 'menuDesat', 0, 0)\n"
           "        addLuaSprite(tag, i % 2 == 0)\n"
           "    end\n"
           "end\n"
           "function touchAll()\n"
           "    for i = 1, "
        << n
        << " do\n"
           "        setPropertyLuaSprite('sprite' .. i, 'alpha', 0.5)\n"
           "    end\n"
           "end\n"
           "function removeAll()\n"
           "    for i = 1, "
        << n
        << " do\n"
           "        removeLuaSprite('sprite' .. i)\n"
           "    end\n"
           "end\n";
    return path;
}

// The frame's own cost, whatever else the machine runs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ScriptSprites(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::headlessGame();
    PlayState::SONG = quietChart();
    PlayState::isStoryMode = false;
    PlayState::cpuControlled = true;
    auto play = std::make_shared<PlayState>();
    Main::titleFactory = [play] { return play; };
    auto m = Main::main();
    m->game->step(1.0 / 60, 1);

    std::string script = spriteScript(n);
    auto t0 = std::chrono::steady_clock::now();
    auto host = TembraLua::create(script);
    double createMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::filesystem::remove(script);
    play->luaArray.push_back(host);
    if (static_cast<int>(host->sprites.size()) != n) state.SkipWithError("the script did not make them all");

    // Two seconds of play first: the first frames over that much new memory pay for touching it once.
    m->game->step(1.0 / 60, 120);
    std::vector<double> ms, cpuMs;
    for (auto _ : state) {
        auto f0 = std::chrono::steady_clock::now();
        double c0 = threadCpuMs();
        m->game->step(1.0 / 60, 1);
        cpuMs.push_back(threadCpuMs() - c0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
    }
    auto timed = [&](const char* fn) {
        auto a = std::chrono::steady_clock::now();
        host->call(fn, {});
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    };
    state.counters["touch_ms"] = timed("touchAll");
    state.counters["remake_ms"] = timed("remakeAll");
    state.counters["remove_ms"] = timed("removeAll");
    auto& stats = Application::current().window().renderer().lastStats;
    state.counters["create_ms"] = createMs;
    state.counters["median_ms"] = median(ms);
    state.counters["cpu_median_ms"] = median(cpuMs);
    state.counters["quads"] = stats.quads;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["batches"] = stats.batches;
    m->game.reset();
    PlayState::SONG = Dynamic();
}
BENCHMARK(BM_ScriptSprites)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace
