// Loading the gameplay screen with held notes: an ordinary chart (a thousand notes, one in four held for up
// to a bar) against the same chart with two holds far past the song (1e9 ms and 1e308 ms), on the tutorial's
// instrumental. Counters: notes made (heads and hold pieces), hold pieces, and heap allocations per load.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "BenchGame.h"

#include <memory>
#include <vector>

#include "core/Main.h"
#include "core/Paths.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"

namespace {

Dynamic chartWith(bool hugeHolds) {
    Dynamic sections = Dynamic::array();
    // bpm 100: a step is 150 ms, a section 2.4 s.
    for (int s = 0; s < 40; ++s) {
        Dynamic list = Dynamic::array();
        for (int i = 0; i < 25; ++i) {
            const int n = s * 25 + i;
            const double hold = n % 4 == 0 ? 150.0 * (1 + n % 16) : 0;
            list.push(Dynamic::array({s * 2400.0 + i * 96.0, n % 8, hold, 0}));
        }
        if (hugeHolds && s == 2) {
            list.push(Dynamic::array({4900, 1, 1e9, 0}));
            list.push(Dynamic::array({6000, 2, 1e308, 0}));
        }
        sections.push(
            Dynamic::record({{"sectionNotes", list}, {"mustHitSection", s % 2 == 0}, {"lengthInSteps", 16}}));
    }
    return Dynamic::record({{"song", "Tutorial"},
                            {"notes", sections},
                            {"bpm", 100},
                            {"needsVoices", false},
                            {"speed", 1},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

void BM_LoadChartHolds(benchmark::State& state) {
    bench::headlessGame();
    Paths::setCurrentLevel("tutorial");
    const Dynamic chart = chartWith(state.range(0) != 0);
    double notes = 0, pieces = 0;
    long allocs = 0;
    for (auto _ : state) {
        PlayState::SONG = chart;
        PlayState::isStoryMode = false;
        auto play = std::make_shared<PlayState>();
        Main::titleFactory = [play] { return play; };
        std::shared_ptr<Main> m;
        {
            alloc_counter::Scope counted;
            m = Main::main();
            m->game->step(1.0 / 60, 1);
            allocs += counted.value();
        }
        state.PauseTiming();
        notes = static_cast<double>(play->unspawnNotes.size() + play->notes->members.size());
        pieces = 0;
        for (auto& n : play->unspawnNotes)
            pieces += n && n->isSustainNote;
        for (auto& n : play->notes->members)
            pieces += n && n->isSustainNote;
        m->game.reset();
        m.reset();
        play.reset();
        PlayState::SONG = Dynamic();
        state.ResumeTiming();
    }
    state.counters["notes"] = notes;
    state.counters["hold_pieces"] = pieces;
    state.counters["allocs_per_load"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
// 0: the ordinary chart; 1: with the two huge holds.
BENCHMARK(BM_LoadChartHolds)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
