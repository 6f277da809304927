/*
 * Checks how the tempo in force sets the beat and step lengths, and how a chart's sections become
 * a list of tempo changes. Small charts are built in memory or parsed from JSON, passed to
 * mapBPMChanges, and the resulting bpmChangeMap is compared with the expected entries. Conductor's
 * state is global: the first test expects the start tempo of 100, so tests that change the tempo
 * set it to 100 again before they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Conductor.h"
#include "core/Song.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

namespace {
// A chart from (lengthInSteps, changeBPM, bpm) rows; a negative length leaves the member out.
Dynamic chart(double songBpm, std::initializer_list<std::tuple<double, Dynamic, double>> sections) {
    Dynamic notes = Dynamic::array();
    for (const auto& [len, change, bpm] : sections) {
        Dynamic s =
            Dynamic::record({{"changeBPM", change}, {"bpm", bpm}, {"sectionNotes", Dynamic::array()}});
        // Whole lengths are stored as integers and others as floats, so 16 and 15.9 reach the
        // mapping as different kinds of number.
        if (len >= 0)
            s.set("lengthInSteps", len == std::floor(len) ? Dynamic(static_cast<int>(len)) : Dynamic(len));
        notes.push(s);
    }
    return Dynamic::record({{"bpm", songBpm}, {"notes", notes}});
}

struct Entry {
    int32_t stepTime;
    double songTime;
    double bpm;
};

void expectMap(const std::vector<Entry>& expected, const char* label) {
    ASSERT_EQ(Conductor::bpmChangeMap.size(), expected.size()) << label;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Conductor::bpmChangeMap[i].stepTime, expected[i].stepTime) << label << " #" << i;
        EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap[i].songTime, expected[i].songTime) << label << " #" << i;
        EXPECT_EQ(Conductor::bpmChangeMap[i].bpm, expected[i].bpm) << label << " #" << i;
    }
}
} // namespace

TEST(Conductor, StartValuesAndChangeBPM) {
    // A beat lasts 60000 / bpm milliseconds and a step a quarter of that: 600 and 150 at tempo
    // 100, 500 and 125 at 120.
    EXPECT_EQ(Conductor::crochet, 600);
    EXPECT_EQ(Conductor::stepCrochet, 150);
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166.66666666666666);
    Conductor::changeBPM(120);
    EXPECT_EQ(Conductor::crochet, 500);
    EXPECT_EQ(Conductor::stepCrochet, 125);
    // Changing safeFrames does not recompute safeZoneOffset, which stays at 10 / 60 * 1000.
    Conductor::safeFrames = 5;
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166.66666666666666);
    Conductor::safeFrames = 10;
    Conductor::changeBPM(100);
}

// A change starts at the sum of the earlier lengths, timed at the tempo in force: 32 steps of 150
// ms give 4800. In the two-change case both earlier sections run at 200, so 32 steps of 75 ms give
// 2400. A section's bpm counts only if changeBPM is true or 1 and the tempo differs; 0.5 does not
// count.
TEST(Conductor, TempoMapTable) {
    Dynamic T = true, F = false;
    struct Case {
        const char* label;
        Dynamic song;
        std::vector<Entry> expected;
    } cases[] = {
        {"no change", chart(100, {{16, F, 100}, {16, F, 150}, {16, F, 100}}), {}},
        {"third section to 200", chart(100, {{16, F, 100}, {16, F, 100}, {16, T, 200}}), {{32, 4800, 200}}},
        {"change to the tempo in force", chart(100, {{16, F, 100}, {16, F, 100}, {16, T, 100}}), {}},
        {"short section before", chart(100, {{12, F, 100}, {16, F, 100}, {16, T, 200}}), {{28, 4200, 200}}},
        {"two changes, timed at the new tempo",
         chart(100, {{16, T, 200}, {16, F, 0}, {16, T, 100}}),
         {{0, 0, 200}, {32, 2400, 100}}},
        {"changeBPM as a number",
         chart(100, {{16, Dynamic(1), 200}, {16, Dynamic(0.5), 300}}),
         {{0, 0, 200}}},
        {"missing length adds nothing", chart(100, {{-1, F, 100}, {16, T, 200}}), {{0, 0, 200}}},
        {"fractional length truncates", chart(100, {{15.9, F, 100}, {16, T, 200}}), {{15, 2250, 200}}},
    };
    for (auto& c : cases) {
        Conductor::mapBPMChanges(c.song);
        expectMap(c.expected, c.label);
    }
}

TEST(Conductor, MapReplacesTheOldArrayAndTraces) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    Conductor::mapBPMChanges(chart(100, {{16, true, 200}}));
    std::vector<BPMChangeEvent> held = Conductor::bpmChangeMap;
    Conductor::mapBPMChanges(chart(100, {}));
    setTraceSink(nullptr);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("new BPM map BUDDY [{stepTime: 0, songTime: 0, bpm: 200}]"), std::string::npos);
    EXPECT_NE(lines[1].find("new BPM map BUDDY []"), std::string::npos);
}

TEST(Conductor, TempoZeroOrAbsentStaysDefined) {
    Conductor::changeBPM(0);
    EXPECT_TRUE(std::isinf(Conductor::stepCrochet));
    EXPECT_EQ(floorInt(12345.0 / Conductor::stepCrochet), 0);

    // Absent song tempo reads 0; empty sections at tempo 0 must not turn the running time into NaN.
    Dynamic song = chart(0, {{0, false, 0}, {16, false, 0}, {16, true, 120}, {16, true, 90}});
    song.recordPtr()->remove("bpm");
    Conductor::mapBPMChanges(song);
    // The step length is infinite at tempo 0, and multiplying it by the empty section's 0 steps
    // would give NaN. The change to 120 still lands on step 0 + 16.
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 2u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 16);
    EXPECT_FALSE(std::isnan(Conductor::bpmChangeMap[0].songTime));
    EXPECT_FALSE(std::isnan(Conductor::bpmChangeMap[1].songTime));

    // Huge lengths wrap like the runtime's Int instead of overflowing.
    Conductor::mapBPMChanges(chart(100, {{2147483647.0, false, 100}, {16, true, 200}}));
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    // The change is recorded before its own 16 steps are added; only that later sum passes the
    // 32-bit maximum.
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 2147483647);
    Conductor::changeBPM(100);
    Conductor::bpmChangeMap.clear();
}

TEST(Conductor, MapsALoadedChart) {
    Dynamic song = Song::parseJSONshit(R"({"song": {"bpm": 150, "notes": [
        {"lengthInSteps": 16, "changeBPM": false, "bpm": 150},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 75.5}]}})");
    Conductor::mapBPMChanges(song);
    // At 150 a step lasts 100 ms, so the change after 16 steps falls at 1600.
    expectMap({{16, 16 * 100.0, 75.5}}, "loaded");
    Conductor::bpmChangeMap.clear();
}
