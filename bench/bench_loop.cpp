// The real start-up to the first drawn title frame, headless and on a window: as the executable does it,
// with the asset pack as the working folder (the start-up, Main and its game object), then frames until one
// is drawn.
// Then steady title frames, with the heap allocations each makes (allocs, which should be 0).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "startup/Startup.h"

namespace {

bool enterGameFolder(benchmark::State& state) {
    static bool entered = false;
    if (entered) return true;
    if (!std::filesystem::exists(std::filesystem::path(MORRIK_GAME_DIR) / "manifest")) {
        state.SkipWithError("the asset pack has not been generated");
        return false;
    }
    std::filesystem::current_path(MORRIK_GAME_DIR);
    setenv("XDG_DATA_HOME", (std::filesystem::temp_directory_path() / "morrik-bench-saves").c_str(), 1);
    entered = true;
    return true;
}

// What the executable does before its loop; false when there is no window to be had.
std::shared_ptr<Main> startUp(bool headless) {
    startGame(headless);
    auto& app = Application::current();
    if (!headless && app.window().isNull()) return nullptr;
    auto main = Main::main();
    auto& r = app.window().renderer();
    long drawn = r.framesDrawn;
    while (r.framesDrawn == drawn)
        main->game->step(1.0 / 60, 1);
    return main;
}

void tearDown(std::shared_ptr<Main>& main) {
    if (main) main->game.reset();
    main.reset();
    Application::current().shutdownVideo();
}

// range(0): 1 on a window.
void BM_StartupToFirstTitleFrame(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    bool headless = state.range(0) == 0;
    for (auto _ : state) {
        auto main = startUp(headless);
        if (!main) {
            state.SkipWithError("no display for a window");
            return;
        }
        state.PauseTiming();
        tearDown(main);
        state.ResumeTiming();
    }
    state.SetLabel(headless ? "headless" : "window");
}
BENCHMARK(BM_StartupToFirstTitleFrame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): 1 on a window.
void BM_TitleFrame(benchmark::State& state) {
    if (!enterGameFolder(state)) return;
    bool headless = state.range(0) == 0;
    auto main = startUp(headless);
    if (!main) {
        state.SkipWithError("no display for a window");
        return;
    }
    // Two seconds of real time first, so every cache and ring the screen fills (the frame-rate counter's
    // among them) has its size.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until)
        main->game->step(1.0 / 60, 1);
    long allocs = 0;
    {
        alloc_counter::Scope counted;
        for (auto _ : state)
            main->game->step(1.0 / 60, 1);
        allocs = counted.value();
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = Application::current().window().renderer().lastStats.drawCalls;
    state.SetLabel(headless ? "headless" : "window");
    tearDown(main);
}
BENCHMARK(BM_TitleFrame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

