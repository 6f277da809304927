// The character editor's frame on the null backends once steady: the camera panned with SHIFT+L and zoomed
// with E held (arg 0), or a text field focused (arg 1, the sound keys emptied every frame). Counters: median
// and worst frame, and heap allocations per frame, which must stay at 0.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "core/Main.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "editors/CharacterEditorState.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "startup/Startup.h"

namespace {

void headless() {
    static bool done = false;
    if (done) return;
    done = true;
    std::filesystem::current_path(MORRIK_GAME_DIR);
    std::string home =
        (std::filesystem::temp_directory_path() / ("morrik-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("MORRIK_AUDIO", "record", 1);
    startGame(true);
    PlayerSettings::init();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_CharacterEditorFrame(benchmark::State& state) {
    headless();
    Paths::setCurrentLevel("week1");
    auto ed = std::make_shared<CharacterEditorState>("dad");
    Main::titleFactory = [ed] { return ed; };
    auto m = Main::main();
    m->game->step(1.0 / 60, 75); // set-up and fade-in
    const bool typing = state.range(0) != 0;
    if (typing) {
        ed->imageInputText->setHasFocus(true);
    } else {
        FlxG::keys.pressKey(FlxKey::SHIFT);
        FlxG::keys.pressKey(FlxKey::L);
        FlxG::keys.pressKey(FlxKey::E);
    }
    m->game->step(1.0 / 60, 1200); // the frame-rate counter fills its history

    std::vector<double> ms;
    ms.reserve(1 << 12);
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            alloc_counter::Scope scope;
            m->game->step(1.0 / 60, 1);
            allocs += scope.value();
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
    }
    FlxG::keys.releaseKey(FlxKey::E);
    FlxG::keys.releaseKey(FlxKey::L);
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["max_ms"] = percentile(ms, 1);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    m->game.reset();
    Paths::currentLevel.reset();
}
// Arg 0: panning and zooming; arg 1: a text field focused.
BENCHMARK(BM_CharacterEditorFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
