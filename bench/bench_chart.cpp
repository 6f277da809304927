// Chart load: the chart reader (text to the game's records) against a bare parse of the same bytes into
// the JSON library's own tree, at 1k, 10k and 100k notes. Counters: notes, bytes, allocs per note.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/Song.h"

namespace {

// A chart as the editor writes it: sections of 16 steps, eight notes each (some held), the usual members.
std::string chartText(int notes) {
    std::string out = "{\"song\":{\"song\":\"Bench\",\"bpm\":150,\"speed\":2.6,\"needsVoices\":true,"
                      "\"player1\":\"bf\",\"player2\":\"dad\",\"player3\":\"gf\",\"stage\":\"stage\","
                      "\"arrowSkin\":\"\",\"splashSkin\":\"noteSplashes\",\"validScore\":true,\"notes\":[";
    int made = 0;
    for (int section = 0; made < notes; ++section) {
        if (section) out += ',';
        out += "{\"sectionNotes\":[";
        for (int i = 0; i < 8 && made < notes; ++i, ++made) {
            if (i) out += ',';
            double time = made * 100.0 + (made % 3) * 0.3333333333;
            out += '[' + std::to_string(time) + ',' + std::to_string(made % 8) + ',' +
                   (made % 5 == 0 ? std::to_string(250.5) : std::string("0")) + ']';
        }
        out += "],\"lengthInSteps\":16,\"typeOfSection\":0,\"mustHitSection\":" +
               std::string(section % 2 ? "true" : "false") +
               ",\"bpm\":150,\"changeBPM\":false,\"altAnim\":false,\"gfSection\":false}";
    }
    out += "]}}";
    return out;
}

void report(benchmark::State& state, const std::string& text, long allocs) {
    double notes = static_cast<double>(state.range(0));
    state.counters["notes"] = notes;
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["allocs_per_note"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations()) / notes;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ChartLoad(benchmark::State& state) {
    std::string text = chartText(static_cast<int>(state.range(0)));
    long allocs = 0;
    {
        alloc_counter::Scope counted;
        for (auto _ : state) {
            Dynamic song = Song::parseJSONshit(text, "bench");
            benchmark::DoNotOptimize(song);
        }
        allocs = counted.value();
    }
    report(state, text, allocs);
}

void BM_BareParse(benchmark::State& state) {
    std::string text = chartText(static_cast<int>(state.range(0)));
    long allocs = 0;
    {
        alloc_counter::Scope counted;
        for (auto _ : state) {
            auto doc = nlohmann::ordered_json::parse(text);
            benchmark::DoNotOptimize(doc);
        }
        allocs = counted.value();
    }
    report(state, text, allocs);
}

} // namespace

BENCHMARK(BM_ChartLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

