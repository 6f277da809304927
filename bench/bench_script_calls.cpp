// What the game pays per call into a song script, now that every call runs protected, under a time budget
// and without the JIT: an undefined callback (most of them, every frame), a published global, a callback
// that calls a host function, and a callback doing plain Lua work, whose instructions the budget counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gameplay/PlayState.h"
#include "platform/util/Trace.h"
#include "scripting/TembraLua.h"

namespace {

std::shared_ptr<TembraLua> benchHost() {
    static std::shared_ptr<TembraLua> host = [] {
        std::string path =
            (std::filesystem::temp_directory_path() / ("bench-script-" + std::to_string(getpid()) + ".lua"))
                .string();
        std::ofstream(path) << "beats = 0\n"
                               "function onBeatHit() beats = beats + 1 end\n"
                               "function position() return getSongPosition() end\n"
                               "function work(n)\n"
                               "  local t, s = {}, 0\n"
                               "  for i = 1, n do t[i % 64 + 1] = i * 0.5 s = s + t[i % 64 + 1] end\n"
                               "  return s\n"
                               "end\n";
        PlayState::SONG = Dynamic::record({{"song", "Bench"}, {"bpm", 150}, {"speed", 1}});
        setTraceSink([](const std::string&) {});
        auto h = TembraLua::create(path);
        setTraceSink(nullptr);
        std::filesystem::remove(path);
        return h;
    }();
    return host;
}

void BM_UndefinedCallback(benchmark::State& state) {
    auto host = benchHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(host->call("onStepHit", {}));
}
BENCHMARK(BM_UndefinedCallback);

void BM_DefinedCallback(benchmark::State& state) {
    auto host = benchHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(host->call("onBeatHit", {}));
}
BENCHMARK(BM_DefinedCallback);

void BM_PublishGlobal(benchmark::State& state) {
    auto host = benchHost();
    int i = 0;
    for (auto _ : state)
        host->set("curStep", ++i);
}
BENCHMARK(BM_PublishGlobal);

void BM_CallbackCallingTheHost(benchmark::State& state) {
    auto host = benchHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(host->call("position", {}));
}
BENCHMARK(BM_CallbackCallingTheHost);

// Interpreted Lua with the count hook on: the time per loop iteration is the script's own speed.
void BM_LuaWork(benchmark::State& state) {
    auto host = benchHost();
    for (auto _ : state)
        benchmark::DoNotOptimize(host->call("work", {static_cast<int>(state.range(0))}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LuaWork)->Arg(100000);

} // namespace
