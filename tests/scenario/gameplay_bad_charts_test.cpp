// Hostile charts through the chart reader and the gameplay screen: holds far past the song, numbers out of
// any range, entries of the wrong kind. Each loads in time and memory bounded by the song and plays.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameplayHarness.h"
#include "gameplay/Note.h"
#include "platform/sound/FlxSound.h"
#include "platform/util/Trace.h"

namespace {

// Collects trace lines through a sink that points at the fixture, so the sink may be set only
// while the fixture lives. The tests also call SetUp and TearDown by hand between cases, so both
// have to work repeatedly on one object.
class GameplayBadCharts : public GameplayHarness {
protected:
    std::vector<std::string> traces;

    void SetUp() override {
        GameplayHarness::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before going on.
        if (IsSkipped()) return;
        setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        // The sink goes first, so lines traced while the harness shuts down are no longer
        // collected.
        setTraceSink(nullptr);
        GameplayHarness::TearDown();
    }
    int tracesWith(const std::string& part) const {
        int n = 0;
        // Adds one for each line that contains the text, however often it occurs in that line.
        for (auto& t : traces)
            n += t.find(part) != std::string::npos;
        return n;
    }
    // Notes move from unspawnNotes to the notes group as the song nears them, so both are needed
    // to count the whole chart. The group can hold empty slots, which are skipped.
    std::vector<std::shared_ptr<Note>> allNotes() const {
        std::vector<std::shared_ptr<Note>> all(play->unspawnNotes.begin(), play->unspawnNotes.end());
        for (auto& m : play->notes->members)
            if (m) all.push_back(m);
        return all;
    }
    // Loads the instrumental on its own, apart from the one in play. The caller takes a length
    // that is not above zero to mean that there is no instrumental.
    static double instrumentalLength(const std::string& song) {
        FlxSound s;
        s.loadEmbedded(Paths::inst(song));
        return s.length();
    }
};

} // namespace

TEST_F(GameplayBadCharts, HugeHoldsEndAtTheSongsEnd) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* song; // the tutorial has an instrumental, the other none
        std::vector<Dynamic> entries;
    };
    // An entry is time, lane, hold length and type. At 100 beats a minute a step is 150 ms, so an
    // uncut hold of 1e9 ms would need over six million pieces.
    const std::vector<Case> cases = {
        {"tutorial", {Dynamic::array({4900, 1, 1e9, 0}), Dynamic::array({6000, 2, 1e308, 0})}},
        {"No-Such-Audio", {Dynamic::array({4900, 1, 1e9, 0}), Dynamic::array({6000, 2, 1e308, 0})}},
        {"No-Such-Audio", {Dynamic::array({1000, 0, inf, 0}), Dynamic::array({-1e9, 7, 2e9, 0})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        traces.clear();
        Paths::setCurrentLevel("tutorial");
        // The last section adds an ordinary note at 8000 ms, which fixes where a song without an
        // instrumental ends: 8000 + 16 * 150 = 10400 ms.
        enter(chart(c.song, 100, 1, {{true, c.entries}, {true, {Dynamic::array({8000, 0, 300, 0})}}}));
        ASSERT_TRUE(play && play->generatedMusic);
        // Read after enter, because the step length comes from the tempo of the chart just loaded.
        const double step = Conductor::stepCrochet;
        const double length = instrumentalLength(c.song);
        // With no instrumental the song ends with its last note and the bar after it.
        const double end = length > 0 ? length : 8000 + 16 * step;
        auto all = allNotes();
        // The limit allows three holds, each running the full length of the song. For an end at
        // 10400 ms that is 3 * (10400 / 150 + 2), or 214 pieces.
        size_t pieces = 0;
        for (auto& n : all) {
            if (!n->isSustainNote) continue;
            ++pieces;
            // One step of slack, since the cut works in whole steps and the last piece may begin
            // just past the end.
            EXPECT_LE(n->strumTime, end + step) << "a piece past the song's end";
        }
        // The last note's 300 ms hold is untouched: three pieces.
        EXPECT_LE(pieces, 3 * (end / step + 2));
        // The lower limit shows that cutting the huge holds does not remove the ordinary one.
        EXPECT_GE(pieces, 3u);
        // One line for the first cut hold and one for the rest, not one per piece.
        EXPECT_GE(tracesWith("cut at the song's end"), 1);
        EXPECT_LE(tracesWith("cut at the song's end"), 2);
        EXPECT_LT(traces.size(), 100u);
        // And the song plays.
        frames(4 * 60);
        // Four seconds of frames carry the game through the countdown, so the song itself has to
        // be running by now.
        EXPECT_FALSE(play->startingSong);
        EXPECT_GT(Conductor::songPosition, 0);
        // Gives the next case a fresh harness. SetUp also runs after the last case, so the
        // framework's own TearDown has something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(GameplayBadCharts, HostileNumbersAndEntriesLoadBoundedAndPlay) {
    // Pastes the values in as raw JSON, so a field can have the wrong kind: the tempo "fast" is
    // passed with its own quotes.
    auto text = [](const std::string& bpm, const std::string& speed, const std::string& notes) {
        return "{\"song\": {\"song\": \"Hostile\", \"bpm\": " + bpm + ", \"speed\": " + speed +
               ", \"needsVoices\": false, \"player1\": \"bf\", \"player2\": \"dad\", \"player3\": \"gf\", "
               "\"notes\": " +
               notes + "}}";
    };
    // The extra text goes straight after the length, so it has to bring its own leading comma.
    auto section = [](const std::string& entries, const std::string& length = "16",
                      const std::string& extra = "") {
        return "{\"mustHitSection\": true, \"lengthInSteps\": " + length + extra + ", \"sectionNotes\": [" +
               entries + "]}";
    };
    // Of 50000 sections only every 500th has a note, so there are 100 notes, 5000 ms apart. The
    // load is in the sections, not in the notes.
    std::string manySections = "[";
    for (int i = 0; i < 50000; ++i)
        manySections +=
            (i ? "," : "") + section(i % 500 == 0 ? "[" + std::to_string(i * 10) + ", 1, 0]" : "");
    manySections += "]";
    struct Case {
        const char* what;
        std::string chart;
    };
    const std::vector<Case> cases = {
        {"times", text("100", "1",
                       "[" +
                           section("[-1e308, 0, 0], [1e308, 1, 0], [-1e308, 2, 1e308], [1e308, 3, 1e308], "
                                   "[-0.0, 4, -1e308], [500, 5, -5]") +
                           "]")},
        {"lanes", text("100", "1",
                       "[" +
                           section("[500, 1e308, 300], [600, 3.999, 300], [700, 7.5, 300], [800, 8, 300], "
                                   "[900, 1e9, 0], [1000, \"two\", 300], [1100, true, 0], [1200, -0.5, 300], "
                                   "[1300, null, 0], [1400]") +
                           "]")},
        {"types", text("100", "1",
                       "[" + section("[500, 1, 300, 1e308], [600, 2, 0, -1e308], [700, 3, 0, \"3\"]") + "]")},
        {"bpm 0", text("0", "1", "[" + section("[500, 1, 1e9]") + "]")},
        {"bpm negative", text("-120", "1", "[" + section("[500, 1, 1e9]") + "]")},
        {"bpm huge", text("1e308", "1", "[" + section("[500, 1, 1e9], [600, 2, 1e308]") + "]")},
        {"bpm tiny", text("1e-300", "1", "[" + section("[500, 1, 1e9]") + "]")},
        {"bpm text", text("\"fast\"", "1", "[" + section("[500, 1, 300]") + "]")},
        {"speed 0", text("100", "0", "[" + section("[500, 1, 1e9]") + "]")},
        {"speed huge", text("100", "1e308", "[" + section("[500, 1, 1e9]") + "]")},
        {"speed negative", text("100", "-3", "[" + section("[500, 1, 1e9]") + "]")},
        {"section lengths",
         text("100", "1",
              "[" + section("[500, 1, 300]", "0") + "," + section("[2500, 1, 300]", "1e308") + "," +
                  section("[4500, 1, 300]", "-16") + "," +
                  section("", "16", ", \"changeBPM\": true, \"bpm\": 1e308") + "," +
                  section("[9000, 2, 1e9]", "16", ", \"changeBPM\": true, \"bpm\": 0") + "]")},
        {"wrong kinds",
         text("100", "1",
              "[7, null, \"x\", {\"sectionNotes\": 5}, {\"sectionNotes\": [1, \"a\", {}, [], [null], "
              "[[1], 2]]}, " +
                  section("[500, 1, 300]") + "]")},
        {"notes not a list", text("100", "1", "{\"a\": 1}")},
        {"many sections", text("100", "1", manySections)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        Paths::setCurrentLevel("tutorial");
        Dynamic song;
        // Reading must not throw even for wrong kinds. The song is declared outside so that it is
        // still there after the macro's own block.
        ASSERT_NO_THROW(song = Song::parseJSONshit(c.chart));
        enter(song);
        ASSERT_TRUE(play && play->generatedMusic);
        // A tempo of 1e308 makes every step a hold piece: the chart's ceiling of pieces holds.
        EXPECT_LE(allNotes().size(), 33000u);
        // A chart with thousands of bad entries or sections may not write a line for each of them.
        EXPECT_LT(traces.size(), 200u) << "the log floods";
        frames(3 * 60);
        // Asks only that some state is still running after three seconds, not that the song is
        // still in play.
        EXPECT_TRUE(FlxG::state);
        TearDown();
        SetUp();
    }
}

// Values a script or the chart editor can put in a chart, which no JSON file can hold.
TEST_F(GameplayBadCharts, NotANumberAndInfinityInAChartLoadBoundedAndPlay) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double bpm, speed;
        std::vector<Dynamic> entries;
    };
    // Each group spoils one field and keeps the others ordinary, so a failure points to the field
    // named in the trace. Both infinities and NaN are used because NaN fails every ordered
    // comparison and can slip past a range check that stops infinity.
    const std::vector<Case> cases = {
        {"times",
         100,
         1,
         {Dynamic::array({nan, 0, 300}), Dynamic::array({inf, 1, 300}), Dynamic::array({-inf, 2, 300}),
          Dynamic::array({nan, 3, inf})}},
        {"holds",
         100,
         1,
         {Dynamic::array({500, 0, nan}), Dynamic::array({600, 1, inf}), Dynamic::array({700, 2, -inf})}},
        {"lanes",
         100,
         1,
         {Dynamic::array({500, nan, 300}), Dynamic::array({600, inf, 300}),
          Dynamic::array({700, -inf, 300})}},
        {"types", 100, 1, {Dynamic::array({500, 1, 0, nan}), Dynamic::array({600, 1, 0, inf})}},
        {"bpm nan", nan, 1, {Dynamic::array({500, 1, 1e9})}},
        {"bpm infinite", inf, 1, {Dynamic::array({500, 1, 1e9})}},
        {"speed nan", 100, nan, {Dynamic::array({500, 1, 1e9})}},
        {"speed infinite", 100, inf, {Dynamic::array({500, 1, 1e9})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        Paths::setCurrentLevel("tutorial");
        // The chart is built directly from values, without going through JSON text. The same
        // entries go into two sections, one flagged true and one false, so each is loaded under
        // both settings.
        enter(chart("Hostile", c.bpm, c.speed, {{true, c.entries}, {false, c.entries}}));
        ASSERT_TRUE(play && play->generatedMusic);
        EXPECT_LT(allNotes().size(), 20000u);
        EXPECT_LT(traces.size(), 200u) << "the log floods";
        frames(3 * 60);
        EXPECT_TRUE(FlxG::state);
        TearDown();
        SetUp();
    }
}
