/*
 * Checks the path from a chart file to a live record: a temporary asset tree is filled,
 * Assets::init lists it, and loadFromJson finds, trims and parses the text before unwrapping its
 * song member. The name events takes a separate route that reads the disk directly. Bad input has
 * to surface as ChartError, FileError or JsonError, depending on the step that fails. The last
 * tests cover shared records and the defaults of the typed classes.
 */
#include <gtest/gtest.h>

#include "core/Song.h"
#include "platform/util/Json.h"
#include "unit/paths/TempTree.h"

namespace {
// The tree has to be filled before Assets::init runs, because charts copied in later are not found
// by the ordinary lookup.
void installCharts(TempTree& t) {
    t.copyFixture("tutorial-evil.json", "assets/data/tutorial/tutorial-evil.json");
    t.copyFixture("bracket-tail.json", "assets/data/tutorial/bracket.json");
    t.copyFixture("events.json", "assets/data/tutorial/events.json");
    t.copyFixture("no-song.json", "assets/data/tutorial/no-song.json");
    t.copyFixture("not-json.json", "assets/data/tutorial/not-json.json");
    t.copyFixture("no-brace.json", "assets/data/tutorial/no-brace.json");
    Assets::init();
}
} // namespace

TEST(Song, LoadFromJsonLowerCasesAndDropsTrailingGarbage) {
    TempTree t;
    installCharts(t);
    // Whitespace first, then a NUL and a letter after the closing brace.
    Dynamic song = Song::loadFromJson("Tutorial-Evil", "Tutorial");
    // The result is the inner record, so this is the song's title and not the wrapper's member.
    EXPECT_EQ(song.get("song").asString(), "Tutorial");
    EXPECT_EQ(song.get("notes").size(), 3u);
    EXPECT_EQ(song.get("speed").asFloat(), 1.5);
    EXPECT_TRUE(song.get("validScore").isBool());
    EXPECT_TRUE(song.get("validScore").asBool()) << "false in the file";
    // Absent members stay absent; present ones keep their value, even an empty skin.
    EXPECT_FALSE(song.has("splashSkin"));
    EXPECT_TRUE(song.has("arrowSkin"));
    EXPECT_FALSE(song.get("notes")[1].has("altAnim"));
    EXPECT_TRUE(song.get("notes")[0].get("lengthInSteps").isInt());

    Dynamic bracket = Song::loadFromJson("bracket", "tutorial");
    EXPECT_EQ(bracket.get("bpm").asInt(), 100);
}

TEST(Song, EventsNameReadsTheEventsFileAndOnlyInLowerCase) {
    TempTree t;
    installCharts(t);
    Dynamic events = Song::loadFromJson("events", "Tutorial");
    Dynamic entries = events.get("notes")[0].get("sectionNotes");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0][1].asInt(), -1);
    EXPECT_EQ(entries[0][2].asString(), "Change Character");
    EXPECT_TRUE(events.get("validScore").asBool());
    EXPECT_FALSE(events.has("bpm"));

    // "Events" is an ordinary chart name: it goes through the libraries, which know the same file.
    Dynamic viaLibrary = Song::loadFromJson("Events", "tutorial");
    EXPECT_EQ(viaLibrary.get("notes")[0].get("sectionNotes").size(), 2u);

    // The events file is read from disk: one the registry never listed still reads, a chart does not.
    t.copyFixture("events.json", "assets/data/late/events.json");
    t.copyFixture("events.json", "assets/data/late/late.json");
    EXPECT_NO_THROW(Song::loadFromJson("events", "late"));
    EXPECT_THROW(Song::loadFromJson("late", "late"), ChartError);
}

TEST(Song, BadChartsRaiseErrorsTheCallerCanCatch) {
    TempTree t;
    installCharts(t);
    EXPECT_THROW(Song::loadFromJson("missing", "tutorial"), ChartError);
    // A missing events file raises FileError while a missing chart raises ChartError, because
    // events skips the registry and fails at the disk read.
    EXPECT_THROW(Song::loadFromJson("events", "nowhere"), FileError);
    EXPECT_THROW(Song::loadFromJson("events", "../../.."), FileError);
    EXPECT_THROW(Song::loadFromJson("no-song", "tutorial"), ChartError);
    EXPECT_THROW(Song::loadFromJson("not-json", "tutorial"), JsonError);
    EXPECT_THROW(Song::loadFromJson("no-brace", "tutorial"), JsonError) << "cut to the empty text";
    // Valid JSON is not enough: the top level must be a record whose song member is itself a
    // record.
    EXPECT_THROW(Song::parseJSONshit("{\"song\": 3}"), ChartError);
    EXPECT_THROW(Song::parseJSONshit("[]"), ChartError);
}

TEST(Song, ADeepOrLatinOneChartReadsAsAnyOtherChart) {
    TempTree t;
    // About 100 KB of nesting, as a damaged or hostile chart might hold.
    t.write("assets/data/tutorial/deep.json", "{\"song\": {\"song\": \"deep\", \"notes\": " +
                                                  std::string(50000, '[') + std::string(50000, ']') + "}}");
    // The song's name saved by an editor in Latin-1.
    t.write("assets/data/tutorial/latin.json", "{\"song\": {\"song\": \"Caf\xE9\", \"notes\": []}}");
    Assets::init();
    // The brackets balance, so depth alone gets the text refused; the parser has to stop with an
    // error before the nesting exhausts the stack.
    EXPECT_THROW(Song::loadFromJson("deep", "tutorial"), JsonError);
    // A lone E9 byte is not valid UTF-8, so it is taken as Latin-1 and comes out as the two bytes
    // C3 A9.
    EXPECT_EQ(Song::loadFromJson("latin", "tutorial").get("song").asString(), "Caf\xC3\xA9");
}

TEST(Song, ParseSetsValidScoreAndKeepsTheRecordLive) {
    Dynamic song = Song::parseJSONshit(R"({"song": {"song": "X", "bpm": 150.5, "notes": []}, "extra": 1})");
    // extra sat beside song and is dropped; member order is kept, and the added validScore comes
    // last.
    EXPECT_EQ(Json::stringify(song), R"({"song":"X","bpm":150.5,"notes":[],"validScore":true})");
    // Copying a Dynamic that holds a record shares the record, so the push through alias is seen
    // through song.
    Dynamic alias = song;
    alias.get("notes").push(Dynamic::record({{"lengthInSteps", 16}}));
    EXPECT_EQ(song.get("notes").size(), 1u) << "records are shared, as the chart editor expects";
}

TEST(Song, TypedRecordsCarryTheirDefaults) {
    Song s("Test", Dynamic::array(), 120);
    EXPECT_TRUE(s.needsVoices);
    EXPECT_EQ(s.speed, 1);
    EXPECT_EQ(s.player1, "bf");
    EXPECT_EQ(s.player2, "dad");
    EXPECT_EQ(s.player3, "gf");
    // No skin is an empty optional, which stays distinct from an empty skin name.
    EXPECT_FALSE(s.arrowSkin.has_value());
    Section sec;
    EXPECT_EQ(sec.lengthInSteps, 16);
    EXPECT_EQ(Section(12).lengthInSteps, 12);
    EXPECT_TRUE(sec.mustHitSection);
    EXPECT_EQ(sec.sectionNotes.size(), 0u);
    EXPECT_TRUE(sec.sectionNotes.isArray());
}
