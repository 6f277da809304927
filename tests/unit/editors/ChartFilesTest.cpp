// The chart editor's files: the chart and events writers, the autosave, the suggested names and the three
// loaders with missing and damaged input.
#include "ChartFixture.h"

#include "../paths/TempTree.h"
#include "../ui/UiFixture.h"
#include "core/Song.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/util/Json.h"

namespace {

using A = std::initializer_list<Dynamic>;

// Members in an order no writer would choose, unknown members, fractions, a null section and entries of
// every shape.
const char* const CHART = R"({"song": {"notes": [
  {"sectionNotes": [[600, 2, 0, 0], [1200.5, -1, "Hey!", "1", "0.6"], [0, 3]], "mustHitSection": false,
   "bpm": 150.25, "lengthInSteps": 16, "extra": {"kept": [1, 2.5, null]}},
  null,
  {"lengthInSteps": 32, "sectionNotes": [], "changeBPM": true, "bpm": 90}
], "song": "Mixed-Case", "bpm": 150.25, "speed": 2.3, "player2": "dad", "stage": "unknown member",
   "needsVoices": false, "player1": "bf", "player3": "gf", "validScore": true}})";

// Compares the printed text and, separately, the member order of the song and of its first
// section. The null section and the unknown members "extra" and "stage" have to come through as
// well.
TEST_F(ChartTest, AChartReadAndWrittenBackIsTheSameMemberForMember) {
    Dynamic song = Json::parse(CHART).get("song");
    std::string text = ChartingState::chartFileText(song);
    Dynamic again = Json::parse(text).get("song");
    // Both sides are printed by the same function, so 150.25 or a null in the middle of an array
    // would show up as a text difference if the writer changed it.
    EXPECT_EQ(Json::stringify(again), Json::stringify(song));
    EXPECT_EQ(again.recordPtr()->keys(), song.recordPtr()->keys());
    EXPECT_EQ(again.get("notes").at(0).recordPtr()->keys(),
              (std::vector<std::string>{"sectionNotes", "mustHitSection", "bpm", "lengthInSteps", "extra"}));
    // Once more through the game's own reader.
    Dynamic read = Song::parseJSONshit(text);
    // The reader is given the whole text with its outer "song" member and has to hand back the
    // inner record, which is why the result is compared with song and not with the root.
    EXPECT_EQ(Json::stringify(read), Json::stringify(song));
}

// Pins the exact bytes, so a change of indent, spacing or number format fails here even when the
// file would still parse.
TEST_F(ChartTest, TheChartFileIsTabIndentedOneMemberPerLine) {
    Dynamic song = Dynamic::record(
        {{"song", "a"},
         {"notes",
          Dynamic::array({Dynamic::record(
              {{"sectionNotes", Dynamic::array({Dynamic::array(A{600, 2.5})})}, {"lengthInSteps", 16}})})},
         {"empty", Dynamic::array()},
         {"bpm", 150.0}});
    // Members come out in the order they were set, an empty array stays on one line as [], 150.0
    // loses its fraction while 2.5 keeps it, and no newline follows the last brace.
    EXPECT_EQ(ChartingState::chartFileText(song), "{\n"
                                                  "\t\"song\": {\n"
                                                  "\t\t\"song\": \"a\",\n"
                                                  "\t\t\"notes\": [\n"
                                                  "\t\t\t{\n"
                                                  "\t\t\t\t\"sectionNotes\": [\n"
                                                  "\t\t\t\t\t[\n"
                                                  "\t\t\t\t\t\t600,\n"
                                                  "\t\t\t\t\t\t2.5\n"
                                                  "\t\t\t\t\t]\n"
                                                  "\t\t\t\t],\n"
                                                  "\t\t\t\t\"lengthInSteps\": 16\n"
                                                  "\t\t\t}\n"
                                                  "\t\t],\n"
                                                  "\t\t\"empty\": [],\n"
                                                  "\t\t\"bpm\": 150\n"
                                                  "\t}\n"
                                                  "}");
}

// The chart has notes only in section 0, a note with two events in section 1, nothing in section 2
// and one event in section 3. Section 1 also carries its own length and tempo, to show that these
// are not copied.
TEST_F(ChartTest, TheEventsFileKeepsOnlyEventsInFreshSections) {
    Dynamic chart =
        makeChart(120, {{true, {Dynamic::array(A{0, 1, 0, 0})}},
                        {false,
                         {Dynamic::array(A{2000, 2, 0, 0}), Dynamic::array(A{2100, -1, "Hey!", "0", ""}),
                          Dynamic::array(A{2200, -1, "Set GF Speed", "2", ""})},
                         32,
                         true,
                         180},
                        {},
                        {true, {Dynamic::array(A{6000, -1, "Kill Henchmen", "", ""})}}});
    // makeChart writes a record for every spec, so a null section has to be put in afterwards.
    chart.get("notes").setAt(2, nullptr);
    chart.set("arrowSkin", "NOTE_custom");
    Dynamic events = ChartingState::eventsSong(chart);
    // The key list is fixed whatever the chart holds: splashSkin and validScore are listed
    // although this chart has neither, and arrowSkin has its own place although it was added last.
    EXPECT_EQ(events.recordPtr()->keys(),
              (std::vector<std::string>{"speed", "player1", "player2", "player3", "notes", "splashSkin",
                                        "validScore", "bpm", "arrowSkin", "needsVoices", "song"}));
    EXPECT_FALSE(events.get("validScore").asBool());
    EXPECT_EQ(events.get("bpm").asInt(), 120);
    EXPECT_EQ(events.get("arrowSkin").asString(), "NOTE_custom");
    EXPECT_TRUE(events.get("splashSkin").isNull()) << "absent in the chart";
    Dynamic sections = events.get("notes");
    ASSERT_EQ(sections.size(), 3u) << "the null section is skipped";
    // Indexed by output section, not chart section. With section 2 skipped, want[2] belongs to
    // chart section 3. Section 0 loses its only note but still gives an empty section, and the
    // note at 2000 is dropped from section 1.
    const char* want[] = {"[]", "[[2100,-1,Hey!,0,],[2200,-1,Set GF Speed,2,]]",
                          "[[6000,-1,Kill Henchmen,,]]"};
    for (size_t i = 0; i < 3; ++i) {
        Dynamic s = sections.at(i);
        EXPECT_EQ(s.recordPtr()->keys(),
                  (std::vector<std::string>{"lengthInSteps", "altAnim", "typeOfSection", "sectionNotes",
                                            "bpm", "changeBPM", "mustHitSection"}));
        EXPECT_EQ(str(s.get("sectionNotes")), want[i]);
        // Section 1 went in with 32 steps, changeBPM true and 180 BPM, and sections 0 and 3 with
        // mustHitSection true, so the values below can only be the fresh section's own.
        EXPECT_EQ(s.get("lengthInSteps").asInt(), 16);
        EXPECT_EQ(s.get("bpm").asInt(), 0);
        EXPECT_FALSE(s.get("changeBPM").asBool() || s.get("mustHitSection").asBool() ||
                     s.get("altAnim").asBool());
        EXPECT_EQ(s.get("typeOfSection").asInt(), 0);
    }
    std::string text = ChartingState::chartFileText(events);
    // The events song goes through the same writer as a chart, so it too sits under "song" and its
    // members are two tabs deep.
    EXPECT_NE(text.find("\n\t\t\"notes\": ["), std::string::npos);
}

TEST_F(ChartTest, TheAutosaveIsCompactAndReadsBack) {
    Dynamic song = Json::parse(CHART).get("song");
    std::string text = ChartingState::autosaveText(song);
    EXPECT_EQ(text.find_first_of("\n\t"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test. It also shows
    // that no space follows a colon or comma.
    EXPECT_EQ(text.rfind("{\"song\":{\"notes\":[{\"sectionNotes\":[[600,2,0,0],", 0), 0u);
    EXPECT_EQ(Json::stringify(Json::parse(text).get("song")), Json::stringify(song));
}

// Runs each loader through its failures before its success. A refused load must return false and
// leave GameState::SONG alone, and a successful one replaces it.
TEST_F(ChartTest, LoadersKeepTheChartWhenTheirInputIsMissingOrDamaged) {
    TempTree tree;
    tree.write("assets/data/mixed-case/mixed-case.json", CHART);
    tree.write("assets/data/broken/broken.json", "{\"song\": {\"notes\": [");
    tree.write("assets/data/broken/events.json", "not json");
    tree.write("assets/data/mixed-case/events.json",
               "{\"song\": {\"song\": \"Mixed-Case\", \"notes\": [{\"sectionNotes\": [[5, -1, \"Hey!\", "
               "\"\", \"\"]]}]}}");
    Assets::init();
    // The same chart is put in the global and in the editor. Later checks compare record pointers,
    // so a failed load has to leave this very record, and an equal copy would not pass.
    Dynamic kept = makeChart(100, {{}});
    GameState::SONG = kept;
    ed->_song = kept;

    // Autosave: absent, damaged, then there.
    EXPECT_FALSE(ed->loadAutosave());
    FlxG::save.data.set("autosave", "{\"song\": [truncated");
    EXPECT_FALSE(ed->loadAutosave());
    EXPECT_EQ(FlxG::save.data.get("autosave").asString(), "{\"song\": [truncated")
        << "the damaged save is kept";
    // An autosave that is not a string is refused just like text that does not parse.
    FlxG::save.data.set("autosave", 42);
    EXPECT_FALSE(ed->loadAutosave());
    EXPECT_EQ(GameState::SONG.recordPtr(), kept.recordPtr());
    FlxG::save.data.set("autosave", ChartingState::autosaveText(Json::parse(CHART).get("song")));
    EXPECT_TRUE(ed->loadAutosave());
    EXPECT_EQ(GameState::SONG.get("song").asString(), "Mixed-Case");

    // Reload JSON: the song name lower-cased is both the folder and the chart.
    GameState::SONG = kept;
    // "Nowhere" has no folder at all, while "broken" has a chart file whose JSON stops in the
    // middle of the notes array.
    EXPECT_FALSE(ed->loadJson("Nowhere"));
    EXPECT_FALSE(ed->loadJson("broken"));
    EXPECT_EQ(GameState::SONG.recordPtr(), kept.recordPtr());
    EXPECT_TRUE(ed->loadJson("MIXED-CASE"));
    // The null section counts: CHART has two section records with a null between them.
    EXPECT_EQ(GameState::SONG.get("notes").size(), 3u);
    EXPECT_TRUE(GameState::SONG.get("validScore").asBool());

    // Load Events: nothing without a file, nothing with a damaged one, the events chart otherwise.
    GameState::SONG = kept;
    // loadEvents takes no argument and finds its folder from the editor's song name, so each case
    // below is chosen by renaming the song. "Broken" leads to broken/events.json. The pointer
    // checks are not upset by the renaming.
    ed->_song.set("song", "No-Events");
    EXPECT_FALSE(ed->loadEvents());
    ed->_song.set("song", "Broken");
    EXPECT_FALSE(ed->loadEvents());
    EXPECT_EQ(GameState::SONG.recordPtr(), kept.recordPtr());
    ed->_song.set("song", "Mixed-Case");
    EXPECT_TRUE(ed->loadEvents());
    EXPECT_EQ(str(GameState::SONG.get("notes").at(0).get("sectionNotes")), "[[5,-1,Hey!,,]]");
    // Trace lines pile up over the whole test, so this shows that at least one refusal was
    // reported, not which one.
    EXPECT_TRUE(tracedLine("keeps its chart"));
}

// Built on UiTest for the frames a dialog needs. None of ChartTest's setup runs here, so the test
// has to give the editor its chart itself.
struct ChartSaveTest : UiTest {
    std::shared_ptr<ChartingState> ed = std::make_shared<ChartingState>();
};

// Saving only opens a dialog, and the editor holds it in _file until cancel or confirm has been
// handled. Each outcome is therefore followed by a frame before _file is checked.
TEST_F(ChartSaveTest, SavesProposeTheLowerCasedNameAndDropTheDialogOnAnyOutcome) {
    ed->_song = makeChart(100, {{}});
    ed->_song.set("song", "Tutorial");
    struct Case {
        bool events;
        const char* name;
    } cases[] = {{false, "/tutorial.json"}, {true, "/events.json"}};
    for (auto& c : cases) {
        if (c.events)
            ed->saveEvents();
        else
            ed->saveLevel();
        frame();
        ASSERT_TRUE(ed->_file);
        auto d = ed->_file->dialog();
        ASSERT_TRUE(d);
        const std::string& path = d->pathField->text;
        // Only the end of the path is compared, so the folder is left open. The leading slash is
        // part of the match, so a longer file name that merely ends in tutorial.json would fail.
        EXPECT_EQ(path.substr(path.size() - std::string(c.name).size()), c.name);
        d->cancel();
        frame();
        EXPECT_FALSE(ed->_file) << "the handler drops the dialog";
    }
    // A failed write ends the same way.
    ed->saveLevel();
    frame();
    auto d = ed->_file->dialog();
    // The folder does not exist, so confirming makes the write itself fail.
    d->pathField->text = "/nonexistent-folder/x/tutorial.json";
    d->confirm();
    frame();
    EXPECT_FALSE(ed->_file);
}

} // namespace
