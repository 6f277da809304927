// Start-up to the first drawn frame, and one empty frame of the loop, on the null backends.
#include <benchmark/benchmark.h>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"

static void setUpHeadless() {
    static bool done = false;
    if (done) return;
    done = true;
    Application::current().init(WindowConfig{}, true);
    Main::titleFactory = [] { return std::make_shared<FlxState>(); };
}

static void BM_StartupToFirstFrame(benchmark::State& state) {
    setUpHeadless();
    for (auto _ : state) {
        auto m = Main::main();
        m->game->step(1.0 / 60, 1);
        benchmark::DoNotOptimize(m->game->ticks());
        m->game.reset();
    }
}
BENCHMARK(BM_StartupToFirstFrame);

static void BM_EmptyFrame(benchmark::State& state) {
    setUpHeadless();
    auto m = Main::main();
    m->game->step(1.0 / 60, 1);
    for (auto _ : state)
        m->game->step(1.0 / 60, 1);
    m->game.reset();
}
BENCHMARK(BM_EmptyFrame);
