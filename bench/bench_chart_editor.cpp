// The chart editor's frame on the null backends while a 5,000-note chart is scrolled: S held (with SHIFT,
// three times as fast) through the whole song, sections turning as the strum line passes them; the song
// playing; and the editor left alone. Counters: median, p99 and worst frame, the frames that turned a
// section, and heap allocations per frame in the frames that did not (a section turn redraws its notes; the
// others must not allocate).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "core/Conductor.h"
#include "core/GameState.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "editors/ChartingState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/render/Renderer.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "startup/Startup.h"

namespace {

constexpr int NOTES = 5000;
constexpr double BPM = 150;
const char* const SONG = "the-vornhallow";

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

// NOTES notes spread evenly over the sections that fit the instrumental, both sides, some held.
Dynamic denseChart(double songMs) {
    const double sectionMs = 60000 / BPM * 4;
    const int sections = std::max(1, static_cast<int>(songMs / sectionMs) - 1);
    const double spacing = sections * sectionMs / NOTES;
    Dynamic list = Dynamic::array();
    int made = 0;
    for (int s = 0; s < sections; ++s) {
        Dynamic notes = Dynamic::array();
        for (; made < NOTES && made * spacing < (s + 1) * sectionMs; ++made)
            notes.push(Dynamic::array({made * spacing, made % 8, made % 9 == 0 ? 300.0 : 0.0, 0}));
        list.push(Dynamic::record({{"sectionNotes", notes},
                                   {"lengthInSteps", 16},
                                   {"mustHitSection", s % 2 == 0},
                                   {"bpm", BPM},
                                   {"changeBPM", false},
                                   {"altAnim", false},
                                   {"typeOfSection", 0}}));
    }
    return Dynamic::record({{"song", SONG},
                            {"notes", list},
                            {"bpm", BPM},
                            {"needsVoices", true},
                            {"speed", 2},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_ChartEditorScroll5kNotes(benchmark::State& state) {
    headless();
    double songMs = 0;
    {
        auto probe = std::make_shared<FlxSound>();
        probe->loadEmbedded(Paths::inst(SONG));
        songMs = probe->length();
        probe->destroy();
    }
    GameState::SONG = denseChart(songMs);
    ChartingState::curSection = 0;
    ChartingState::lastSong = "";
    auto ed = std::make_shared<ChartingState>();
    Main::titleFactory = [ed] { return ed; };
    auto m = Main::main();
    m->game->step(1.0 / 60, 60); // set-up and fade-in
    const bool playing = state.range(0) == 1;
    if (playing) {
        FlxG::sound.music->play();
    } else if (state.range(0) == 0) {
        FlxG::keys.pressKey(FlxKey::SHIFT);
        FlxG::keys.pressKey(FlxKey::S);
    }
    m->game->step(1.0 / 60, 2);

    std::vector<double> ms, steady;
    ms.reserve(1 << 14);
    long allocs = 0, steadyFrames = 0, turns = 0;
    int maxCalls = 0;
    for (auto _ : state) {
        const int section = ChartingState::curSection;
        long counted = 0;
        auto t0 = std::chrono::steady_clock::now();
        {
            alloc_counter::Scope scope;
            m->game->step(1.0 / 60, 1);
            counted = scope.value();
        }
        double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(t);
        if (ChartingState::curSection != section) {
            ++turns;
        } else {
            allocs += counted;
            ++steadyFrames;
            steady.push_back(t);
        }
        maxCalls = std::max(maxCalls, Application::current().window().renderer().lastStats.drawCalls);
        if (playing && !FlxG::sound.music->playing()) FlxG::sound.music->play(); // the song ended: again
    }
    FlxG::keys.releaseKey(FlxKey::S);
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    state.counters["notes"] = NOTES;
    state.counters["sections"] = static_cast<double>(GameState::SONG.get("notes").size());
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1);
    state.counters["steady_median_ms"] = percentile(steady, 0.5);
    state.counters["section_turns"] = static_cast<double>(turns);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(allocs) / static_cast<double>(steadyFrames) : 0;
    state.counters["drawCalls_max"] = maxCalls;
    m->game.reset();
    GameState::SONG = Dynamic();
}
// Arg 0: S held with SHIFT; arg 1: the song playing; arg 2: paused and untouched.
BENCHMARK(BM_ChartEditorScroll5kNotes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1800)
    ->Unit(benchmark::kMillisecond);

} // namespace
