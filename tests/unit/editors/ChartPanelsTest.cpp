// The chart editor's panels driven as a user would: clicks on steppers, boxes, buttons and list items,
// typing into fields, on a screen that builds only the tab box and its five panels.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../paths/TempTree.h"
#include "../ui/UiFixture.h"
#include "ChartFixture.h"
#include "core/Conductor.h"
#include "core/GameState.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/util/Json.h"
#include "sprites/HealthIcon.h"

namespace {

using A = std::initializer_list<Dynamic>;

// The editor with only its tab box, made as the screen makes it, and widget updates for a frame loop.
class PanelHost : public ChartingState {
public:
    // Builds what the panels need and nothing of the note grid's surroundings. The icons have to
    // exist before updateHeads, which gives them their characters; they are not added to the
    // screen, as the tests read them only through the editor.
    void create() override {
        UI_box = std::make_shared<FlxUITabMenu>(nullptr, std::vector<std::shared_ptr<FlxUIButton>>{},
                                                std::vector<StrNameLabel>{{"Song", "Song"},
                                                                          {"Section", "Section"},
                                                                          {"Note", "Note"},
                                                                          {"Events", "Events"},
                                                                          {"Charting", "Charting"}},
                                                nullptr, true);
        UI_box->resize(300, 400);
        UI_box->x = GRID_SIZE * 0.5 + FlxG::width * 0.5;
        UI_box->y = 25;
        add(UI_box);
        leftIcon = std::make_shared<HealthIcon>("bf");
        rightIcon = std::make_shared<HealthIcon>("bf");
        addSongUI();
        addSectionUI();
        addNoteUI();
        addEventsUI();
        addChartingUI();
        // The box keeps its tabs in name order and not in the order listed above, so index 4 is
        // Song.
        UI_box->set_selected_tab(4);
        updateHeads();
    }
    // Goes straight to FlxState::update, so the widgets react to mouse and keys but the editor's
    // own frame work does not run. That is why the tests find the song's title and tempo unchanged
    // in the chart after an edit to their widgets: that copying belongs to the update skipped
    // here.
    void update(double elapsed) override { FlxState::update(elapsed); }
};

// Each character's file names its icon after it, so the icons tell which character shows where.
void writeCharacters(const TempTree& tree, const std::vector<std::string>& names) {
    // For dad this writes assets/characters/dad.json with the icon dad-icon. The added ending
    // keeps a check from passing when the plain character name is shown instead of the icon its
    // file asks for.
    for (auto& n : names)
        tree.write("assets/characters/" + n + ".json", "{\"healthicon\": \"" + n + "-icon\"}");
}

// Each test gets its own file tree and editor and works the widgets through the mouse and key
// helpers of UiTest. The helpers below find a widget by tab and caption, act on it, and read the
// result back from the chart.
struct PanelTest : UiTest {
    // Held by pointer so that TearDown can remove the tree at a chosen moment, after the globals
    // are put back.
    std::unique_ptr<TempTree> tree = std::make_unique<TempTree>();
    std::shared_ptr<PanelHost> ed = std::make_shared<PanelHost>();
    std::vector<std::string> traced;

    void SetUp() override {
        UiTest::SetUp();
        // The sink captures this, so TearDown has to take it out before the fixture is destroyed.
        setTraceSink([this](const std::string& line) { traced.push_back(line); });
        writeCharacters(*tree, {"bf", "dad", "gf", "pico"});
        // The order matters: the tests count on bf being the first line and on four lines, which
        // have the ids 0 to 3.
        tree->write("assets/data/characterList.txt", "bf\ndad\ngf\npico\n");
        FlxG::save = FlxSave();
        // These statics outlast a test, so each one starts from a known state: section 0 and 100
        // BPM, which makes a step 150 ms and a section 2400 ms, with no tempo changes and no
        // music.
        ChartingState::curSection = 0;
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap.clear();
        FlxG::sound.music = nullptr;
    }
    void TearDown() override {
        FlxG::sound.music = nullptr;
        GameState::SONG = nullptr;
        ChartingState::curSection = 0;
        FlxG::save = FlxSave();
        UiTest::TearDown();
        setTraceSink(nullptr);
        tree.reset();
    }
    // Opens the editor on a chart (the screen edits PlayState.SONG in place).
    void open(const Dynamic& chart) {
        // Both names refer to one chart, not to two copies, so an edit made through the editor
        // shows in GameState::SONG too.
        GameState::SONG = chart;
        ed->_song = chart;
        FlxG::switchState(ed);
        // The frames let the switch happen and create() build the panels before a test touches a
        // widget.
        frame(2);
        ASSERT_EQ(FlxG::state, ed);
    }
    void openDefault() {
        // One note in lane 2 and one event, told apart by lane -1. In the event, slot 2 is the
        // name, empty here, and slots 3 and 4 are its two values; in a note, slot 2 is the sustain
        // and slot 3 the type. The expected texts in the tests below follow this layout.
        open(makeChart(100,
                       {{true, {Dynamic::array(A{600, 2, 0, 0}), Dynamic::array(A{900, -1, "", "a", "b"})}},
                        {false, {}}}));
    }
    void show(const std::string& tab) { ed->UI_box->set_selected_tab_id(tab); }
    void clickOn(const FlxObject& o) { click(o.x + o.width / 2, o.y + o.height / 2); }
    // A click moves the stepper by its own step size, so times counts steps and not units.
    void plus(const FlxUINumericStepper& s, int times = 1) {
        for (int i = 0; i < times; ++i)
            clickOn(*s.button_plus);
    }
    void minus(const FlxUINumericStepper& s, int times = 1) {
        for (int i = 0; i < times; ++i)
            clickOn(*s.button_minus);
    }
    // Aims at the square itself, as the centre of the whole widget may fall on its label.
    void tick(const FlxUICheckBox& c) { clickOn(*c.box); }
    // Replaces a field's text by typing, as a user who cleared it first would.
    void typeInto(FlxUIInputText& field, const std::string& text) {
        field.text = "";
        clickOn(field);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(field.hasFocus());
        type(text);
        click(5, 700); // away from every widget: the field loses the focus
    }
    // Opens the list through its header and clicks the item whose caption matches exactly, so the
    // choice takes the same path as a user's. If no item matches, the test is marked as failed.
    void choose(FlxUIDropDownMenuCustom& d, const std::string& label) {
        clickOn(*d.header->button);
        ASSERT_TRUE(d.dropPanel->visible);
        for (auto& b : d.list)
            if (b->label->text == label) {
                clickOn(*b);
                return;
            }
        FAIL() << "no item " << label;
    }
    // Finds the first member of the tab with both the type asked for and the caption. The type
    // picks the captionOf overload: the label's text for buttons and boxes, the text itself for
    // texts, and the name for steppers, which have no caption of their own. A miss gives null.
    template <typename T> std::shared_ptr<T> widget(const std::string& tab, const std::string& caption) {
        for (auto& m : group(tab)->members)
            if (auto w = std::dynamic_pointer_cast<T>(m); w && captionOf(*w) == caption) return w;
        return nullptr;
    }
    std::shared_ptr<FlxUI> group(const std::string& tab) {
        // The panels are members of the box and carry their tab's name, so one that is hidden at
        // the moment is found as well.
        for (auto& m : ed->UI_box->members)
            if (auto g = std::dynamic_pointer_cast<FlxUI>(m); g && g->name == tab) return g;
        return nullptr;
    }
    static std::string captionOf(const FlxButton& b) { return b.label->text; }
    static std::string captionOf(const FlxUICheckBox& c) { return c.getLabel()->text; }
    static std::string captionOf(const FlxUINumericStepper& s) { return s.name; }
    static std::string captionOf(const FlxText& t) { return t.text; }
    // Gives a handle into the live chart and not a copy, so setAt on an entry reached through it
    // edits the chart itself.
    Dynamic section(int i) const { return ed->_song.get("notes").at(static_cast<size_t>(i)); }
    Dynamic entries(int i) const { return section(i).get("sectionNotes"); }
    bool tracedLine(const std::string& part) const {
        for (auto& l : traced)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PanelTest, TheBoxOpensOnTheSongTabWithTheTabsInNameOrder) {
    openDefault();
    std::vector<std::string> labels;
    for (auto& t : ed->UI_box->tabs())
        labels.push_back(t->label->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Charting", "Events", "Note", "Section", "Song"}));
    EXPECT_EQ(ed->UI_box->selected_tab_id(), "Song");
    EXPECT_TRUE(group("Song")->visible);
    EXPECT_FALSE(group("Note")->visible);
    EXPECT_EQ(ed->UI_box->scrollFactor.x, 0);
    EXPECT_EQ(ed->UI_box->scrollFactor.y, 0);
    // Widgets placed from others land where their neighbours say, inside the tab's body.
    double bx = group("Song")->x, by = group("Song")->y;
    // Positions are measured from the Song panel's corner, so they hold wherever the box stands.
    // The volume and hit-sound widgets belong to the Charting tab but are measured from the same
    // corner, which works because the panels share one origin.
    struct Case {
        const char* name;
        const FlxObject* w;
        double x, y;
    } cases[] = {
        {"Reload Audio", widget<FlxButton>("Song", "Reload Audio").get(), 200, 8},
        {"Load Events", widget<FlxButton>("Song", "Load Events").get(), 200, 98},
        {"Save Events", widget<FlxButton>("Song", "Save Events").get(), 110, 98},
        {"Clear notes", widget<FlxButton>("Song", "Clear notes").get(), 200, 340},
        {"Change Notes", widget<FlxButton>("Song", "Change Notes").get(), 15, 335},
        {"speed", widget<FlxUINumericStepper>("Song", "song_speed").get(), 10, 105},
        {"splash texture", ed->noteSplashesInputText.get(), 10, 315},
        {"opponent label", widget<FlxText>("Song", "Opponent:").get(), 10, 215},
        {"voices volume", ed->voicesVolume.get(), 115, 105},
        {"player hit sounds", ed->playSoundBf.get(), 10, 300},
        {"opponent hit sounds", ed->playSoundDad.get(), 10, 330},
    };
    for (auto& c : cases) {
        // Guards the reads below, as widget() gives null when a caption no longer matches.
        ASSERT_TRUE(c.w) << c.name;
        EXPECT_DOUBLE_EQ(c.w->x - bx, c.x) << c.name;
        EXPECT_DOUBLE_EQ(c.w->y - by, c.y) << c.name;
    }
    // An open list covers what is below it: the three character lists are the last members, the player's
    // on top.
    auto& m = group("Song")->members;
    ASSERT_GE(m.size(), 3u);
    // The cast gives null if something other than a list was added last and so would be drawn over
    // the open lists.
    auto top = std::dynamic_pointer_cast<FlxUIDropDownMenuCustom>(m.back());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->selectedLabel(), "bf");
}

TEST_F(PanelTest, SongSteppersSetTempoAndSpeed) {
    openDefault();
    auto bpm = widget<FlxUINumericStepper>("Song", "song_bpm");
    auto speed = widget<FlxUINumericStepper>("Song", "song_speed");
    ASSERT_TRUE(bpm && speed);
    EXPECT_DOUBLE_EQ(bpm->value(), 100);
    EXPECT_DOUBLE_EQ(speed->value(), 1.5);

    // One click is 1 BPM, so two lead from the chart's 100 to 102.
    plus(*bpm, 2);
    // The conductor follows at once; the song's own tempo waits for the frame loop.
    EXPECT_DOUBLE_EQ(Conductor::bpm, 102);
    EXPECT_DOUBLE_EQ(ed->tempBpm, 102);
    EXPECT_DOUBLE_EQ(ed->_song.get("bpm").asFloat(), 100);

    // Three steps of 0.1 down from 1.5. Tenths are not exact in binary, so the result is compared
    // within a tolerance.
    minus(*speed, 3);
    EXPECT_NEAR(ed->_song.get("speed").asFloat(), 1.2, 1e-9);
    // Puts the stepper on its lower limit, so that the click tries to go on to 0; the chart has to
    // receive the limited value.
    speed->setValue(0.1);
    minus(*speed);
    EXPECT_NEAR(ed->_song.get("speed").asFloat(), 0.1, 1e-9) << "held at the minimum";
}

TEST_F(PanelTest, SectionFlagsAndLengthChangeTheCurrentSection) {
    openDefault();
    show("Section");
    EXPECT_EQ(ed->leftIcon->getCharacter(), "bf-icon") << "a must-hit section has the player on the left";
    EXPECT_EQ(ed->rightIcon->getCharacter(), "dad-icon");

    tick(*ed->check_altAnim);
    // The last step of this test relies on this flag: with it set, the redraw takes the section's
    // own tempo as the one in force.
    tick(*ed->check_changeBPM);
    EXPECT_TRUE(section(0).get("altAnim").asBool());
    EXPECT_TRUE(section(0).get("changeBPM").asBool());
    EXPECT_EQ(ed->leftIcon->getCharacter(), "bf-icon") << "only the must-hit box moves the icons";

    // The icons follow the owner: once the section is the opponent's, dad moves to the left and bf
    // to the right.
    tick(*ed->check_mustHitSection);
    EXPECT_FALSE(section(0).get("mustHitSection").asBool());
    EXPECT_EQ(ed->leftIcon->getCharacter(), "dad-icon");
    EXPECT_EQ(ed->rightIcon->getCharacter(), "bf-icon");

    // The length moves by 4 steps a click, one beat, so 16 becomes 20.
    plus(*ed->stepperLength);
    EXPECT_EQ(section(0).get("lengthInSteps").asInt(), 20);
    // The stepper works with floating-point values, so the length has to be turned into an integer
    // before it is stored.
    EXPECT_TRUE(section(0).get("lengthInSteps").isInt());
    EXPECT_EQ(section(1).get("lengthInSteps").asInt(), 16) << "only the current section";

    // A section tempo: the stored value, and the redraw takes it as the tempo in force.
    plus(*ed->stepperSectionBPM, 20);
    // Twenty clicks of 1 BPM, starting from 100.
    EXPECT_DOUBLE_EQ(section(0).get("bpm").asFloat(), 120);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
}

TEST_F(PanelTest, SectionToolsWorkOnTheCurrentSection) {
    openDefault();
    show("Section");
    auto button = [&](const char* caption) {
        auto b = widget<FlxButton>("Section", caption);
        EXPECT_TRUE(b) << caption;
        return b;
    };
    // Swapping moves a note four lanes to the other side, here from 2 to 6, while the event stays
    // in lane -1.
    clickOn(*button("Swap section"));
    EXPECT_EQ(str(entries(0)), "[[600,6,0,0],[900,-1,,a,b]]");
    clickOn(*button("Copy Section"));
    ed->changeSection(1);
    // Pasting one section later adds 2400 ms to the times, so 600 becomes 3000 and 900 becomes
    // 3300; the other slots are kept as copied.
    clickOn(*button("Paste Section"));
    EXPECT_EQ(str(entries(1)), "[[3000,6,0,0],[3300,-1,,a,b]]") << "shifted by one section";
    clickOn(*button("Clear"));
    EXPECT_EQ(str(entries(1)), "[]");
    // Copy last section takes its count from the stepper beside it.
    auto count = group("Section")->members;
    std::shared_ptr<FlxUINumericStepper> copyCount;
    // The count stepper has no name, which sets it apart on this tab. If a second nameless stepper
    // were added, the loop would pick the later one.
    for (auto& m : count)
        if (auto s = std::dynamic_pointer_cast<FlxUINumericStepper>(m); s && s->name.empty()) copyCount = s;
    ASSERT_TRUE(copyCount);
    EXPECT_DOUBLE_EQ(copyCount->value(), 1);
    auto copyLast = button("Copy last section");
    EXPECT_DOUBLE_EQ(copyLast->width, 80);
    EXPECT_DOUBLE_EQ(copyLast->height, 30);
    // Section 1 was cleared before, so what it holds now comes from this click alone, and a count
    // of 1 makes section 0 the source. Unlike a paste, this copy carries only the first three
    // slots: the note arrives without a type, and the event with its empty name but without a and
    // b.
    clickOn(*copyLast);
    EXPECT_EQ(str(entries(1)), "[[3000,6,0],[3300,-1,]]");
}

TEST_F(PanelTest, TheSustainStepperLengthensOnlyASelectedNote) {
    openDefault();
    show("Note");
    // The step is half a step of the tempo the editor opened with (150 ms at 100 BPM).
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->stepSize, 75);
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->max, 150 * 32);

    struct Case {
        const char* what;
        int entry; // -1: nothing selected
        double shown;
        const char* chart;
    } cases[] = {
        {"nothing", -1, 0, "[[600,2,0,0],[900,-1,,a,b]]"},
        {"an event", 1, 0, "[[600,2,0,0],[900,-1,,a,b]]"},
        {"a note", 0, 150, "[[600,2,150,0],[900,-1,,a,b]]"},
    };
    // The cases share one chart, so the note, the only one that changes it, comes last. Two clicks
    // add 2 * 75 = 150. With nothing or an event selected the stepper reads 0 again afterwards; in
    // an event slot 2 is the name, which a sustain would overwrite.
    for (auto& c : cases) {
        ed->curSelectedNote = c.entry < 0 ? Dynamic() : entries(0).at(static_cast<size_t>(c.entry));
        plus(*ed->stepperSusLength, 2);
        EXPECT_DOUBLE_EQ(ed->stepperSusLength->value(), c.shown) << c.what;
        EXPECT_EQ(str(entries(0)), c.chart) << c.what;
    }
    EXPECT_EQ(ed->curRenderedSustains->length(), 1) << "the lengthened note is redrawn with its tail";
}

// Leading blanks are skipped and the number at the front counts, so 12abc gives 12. Text without a
// number gives 0, and so does 1e999, which is beyond the range of a double, so no infinite time
// gets into the chart.
TEST_F(PanelTest, TypedStrumTimesMoveTheSelectedEntryAndUnreadableOnesMoveItToZero) {
    openDefault();
    show("Note");
    struct Case {
        const char* typed;
        int entry;
        const char* time;
    } cases[] = {
        {"1234.5", 0, "1234.5"}, {"  750", 1, "750"}, {"12abc", 0, "12"},
        {"abc", 0, "0"},         {"-", 1, "0"},       {"1e999", 0, "0"},
    };
    for (auto& c : cases) {
        ed->curSelectedNote = entries(0).at(static_cast<size_t>(c.entry));
        // Puts 500 in first, so that a 0 afterwards comes from the typing and not from an earlier
        // case. The selection refers to the same entry and sees this value too.
        entries(0).at(static_cast<size_t>(c.entry)).setAt(0, 500);
        typeInto(*ed->strumTimeInputText, c.typed);
        EXPECT_EQ(entries(0).at(static_cast<size_t>(c.entry)).at(0).toString(), c.time)
            << '"' << c.typed << '"';
    }
    // With nothing selected the field edits nothing.
    ed->curSelectedNote = nullptr;
    typeInto(*ed->strumTimeInputText, "99");
    // The zeros are what the last cases left behind: 1e999 on the note and the lone minus sign on
    // the event.
    EXPECT_EQ(str(entries(0)), "[[0,2,0,0],[0,-1,,a,b]]");
}

TEST_F(PanelTest, TheNoteTypeListSetsTheTypeOfNewNotesAndOfASelectedNote) {
    openDefault();
    show("Note");
    ed->curSelectedNote = nullptr;
    // The type is the position in the list, so choosing entry 2 stores the number 2.
    choose(*ed->noteTypeDropDown, ChartingState::noteTypeList[2]);
    EXPECT_EQ(ed->currentType, 2);
    EXPECT_EQ(str(entries(0)), "[[600,2,0,0],[900,-1,,a,b]]") << "nothing selected: nothing changed";
    // The new note goes to the end of the list although 300 ms lies before the other times, hence
    // index 2 in the next check.
    ed->addNoteAt(300, 1, false);
    EXPECT_EQ(entries(0).at(2).at(3).asInt(), 2) << "the next note placed has the type";

    ed->curSelectedNote = entries(0).at(1); // the event
    // In an event slot 3 is the first value, so writing a type there would replace a with 3.
    choose(*ed->noteTypeDropDown, ChartingState::noteTypeList[3]);
    EXPECT_EQ(str(entries(0).at(1)), "[900,-1,,a,b]");
    ed->curSelectedNote = entries(0).at(0);
    choose(*ed->noteTypeDropDown, ChartingState::noteTypeList[1]);
    EXPECT_EQ(str(entries(0).at(0)), "[600,2,0,1]");
    ASSERT_GE(ed->curRenderedNoteType->length(), 1) << "the redraw labels the typed note";
}

TEST_F(PanelTest, TheEventListAndValueFieldsEditOnlyASelectedEvent) {
    openDefault();
    show("Events");
    EXPECT_EQ(ed->eventDropDown->selectedLabel(), "");
    EXPECT_EQ(ed->descText->text, "");

    // With a note selected: the description changes, the note does not.
    ed->curSelectedNote = entries(0).at(0);
    // The choice still updates the description, but slot 2 of a note is its sustain, which an
    // event name must not overwrite. Row 1 of eventStuff belongs to Hey!, and its second column is
    // the description.
    choose(*ed->eventDropDown, "Hey!");
    EXPECT_EQ(ed->descText->text, ChartingState::eventStuff[1][1]);
    typeInto(*ed->value1InputText, "7");
    EXPECT_EQ(str(entries(0)), "[[600,2,0,0],[900,-1,,a,b]]");

    // With an event selected: its name and values follow the list and the typing.
    ed->curSelectedNote = entries(0).at(1);
    // The name and the two typed values go to slots 2, 3 and 4 of the event.
    choose(*ed->eventDropDown, "Set GF Speed");
    typeInto(*ed->value1InputText, "2");
    typeInto(*ed->value2InputText, "x y");
    EXPECT_EQ(str(entries(0).at(1)), "[900,-1,Set GF Speed,2,x y]");
    EXPECT_TRUE(entries(0).at(1).at(3).isString()) << "values stay texts";

    // An event of four elements gets its fifth when the second value is typed.
    Dynamic shortEvent = Dynamic::array(A{1200, -1, "Hey!", "1"});
    // Pushing shares the entry with the chart, so the edits made through the selection show in
    // shortEvent as well.
    entries(0).push(shortEvent);
    ed->curSelectedNote = shortEvent;
    // Setting curSelectedNote directly does not fill the fields, so that is asked for here. Slot 4
    // does not exist yet and reads as null; typing into its field has to make the entry longer.
    ed->updateNoteUI();
    EXPECT_EQ(ed->value2InputText->text, "null");
    typeInto(*ed->value2InputText, "0.5");
    EXPECT_EQ(str(shortEvent), "[1200,-1,Hey!,1,0.5]");
}

TEST_F(PanelTest, ChartingTabSetsVolumesAndMutes) {
    // The sounds must be in place before openDefault, because the steppers take their first values
    // while the panels are built.
    FlxG::sound.music = std::make_shared<FlxSound>();
    FlxG::sound.music->volume = 0.7;
    ed->vocals = std::make_shared<FlxSound>();
    openDefault();
    show("Charting");
    EXPECT_DOUBLE_EQ(ed->instVolume->value(), 0.7) << "the steppers start at the volumes playing";
    EXPECT_DOUBLE_EQ(ed->voicesVolume->value(), 1);
    EXPECT_DOUBLE_EQ(ed->metronomeStepper->value(), 100);
    EXPECT_FALSE(ed->metronome->checked);

    // A click moves the volume by 0.1, so two lead from 0.7 to 0.5.
    minus(*ed->instVolume, 2);
    EXPECT_NEAR(FlxG::sound.music->volume, 0.5, 1e-9);
    minus(*ed->voicesVolume);
    EXPECT_NEAR(ed->vocals->volume, 0.9, 1e-9);

    // Muting and unmuting: unmuting gives full volume whatever the stepper shows.
    tick(*ed->check_mute_inst);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->volume, 0);
    // Muting left the stepper at 0.5, so one click gives 0.4 and not a step down from the muted 0.
    minus(*ed->instVolume);
    EXPECT_NEAR(FlxG::sound.music->volume, 0.4, 1e-9) << "the stepper acts while muted";
    tick(*ed->check_mute_inst);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->volume, 1);

    auto muteVocals = widget<FlxUICheckBox>("Charting", "Mute Vocals (in editor)");
    ASSERT_TRUE(muteVocals);
    tick(*muteVocals);
    EXPECT_DOUBLE_EQ(ed->vocals->volume, 0);
    tick(*muteVocals);
    EXPECT_DOUBLE_EQ(ed->vocals->volume, 1);
    // The voices go away while the panel is still up, so the box and the stepper both have to look
    // for them at the time of the click and not only when they are built.
    ed->vocals = nullptr;
    tick(*muteVocals); // a song without voices: nothing to mute
    minus(*ed->voicesVolume);

    // The metronome and hit-sound settings are only read by the frame loop.
    tick(*ed->metronome);
    // One step is 5 for the metronome's tempo and 25 for its offset, which starts at 0.
    plus(*ed->metronomeStepper);
    plus(*ed->metronomeOffsetStepper);
    tick(*ed->playSoundBf);
    EXPECT_TRUE(ed->metronome->checked);
    EXPECT_DOUBLE_EQ(ed->metronomeStepper->value(), 105);
    EXPECT_DOUBLE_EQ(ed->metronomeOffsetStepper->value(), 25);
    EXPECT_TRUE(ed->playSoundBf->checked);
    EXPECT_FALSE(ed->playSoundDad->checked);
    // The metronome keeps a tempo of its own: raising it to 105 must leave the song's at 100.
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
}

TEST_F(PanelTest, CharacterListsSetTheSongsCharactersAndTheIcons) {
    Dynamic chart = makeChart(100, {{true, {}}});
    chart.set("player2", "nobody-listed");
    open(chart);
    // The lists have no caption to search by, so they are told apart by member order, the player's
    // last because it lies on top.
    std::vector<std::shared_ptr<FlxUIDropDownMenuCustom>> lists;
    for (auto& m : group("Song")->members)
        if (auto d = std::dynamic_pointer_cast<FlxUIDropDownMenuCustom>(m)) lists.push_back(d);
    ASSERT_EQ(lists.size(), 3u);
    auto opponent = lists[0], girlfriend = lists[1], player = lists[2];
    EXPECT_EQ(player->selectedLabel(), "bf");
    EXPECT_EQ(girlfriend->selectedLabel(), "gf");
    // A name the list lacks shows the first line, and the chart keeps it until a line is chosen.
    EXPECT_EQ(opponent->selectedLabel(), "bf");
    EXPECT_EQ(ed->_song.get("player2").asString(), "nobody-listed");

    // The section is must-hit, so the player's icon is on the left and the opponent's on the
    // right. For the girlfriend only the chart is checked.
    choose(*opponent, "pico");
    EXPECT_EQ(ed->_song.get("player2").asString(), "pico");
    EXPECT_EQ(ed->rightIcon->getCharacter(), "pico-icon");
    choose(*player, "dad");
    EXPECT_EQ(ed->_song.get("player1").asString(), "dad");
    EXPECT_EQ(ed->leftIcon->getCharacter(), "dad-icon");
    choose(*girlfriend, "pico");
    EXPECT_EQ(ed->_song.get("player3").asString(), "pico");
    // An id beyond the list keeps the character instead of leaving the chart without one; an id that is
    // not a number is the first line.
    player->callback("4");
    // Four names have the ids 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(ed->_song.get("player1").asString(), "dad");
    player->callback("not a number");
    EXPECT_EQ(ed->_song.get("player1").asString(), "bf");
    // Every list joins the key guard.
    EXPECT_GE(ed->blockPressWhileScrolling.size(), 5u);
}

TEST_F(PanelTest, AMissingOrEmptyCharacterListOffersTheSongsCharacters) {
    // Three ways to end up without names: no file, an empty file, and one with only blank lines.
    // SetUp has written a full list, so the first pass has to remove it.
    for (const char* content : {static_cast<const char*>(nullptr), "", "\n  \n"}) {
        if (content)
            tree->write("assets/data/characterList.txt", content);
        else
            std::filesystem::remove("assets/data/characterList.txt");
        // Clearing the traces keeps a message from an earlier pass from satisfying this one. A
        // fresh editor is needed too, as the names are read while the panels are built.
        traced.clear();
        ed = std::make_shared<PanelHost>();
        open(makeChart(100, {{true, {}}}));
        EXPECT_TRUE(tracedLine("character list")) << (content ? content : "missing");
        std::vector<std::string> items;
        auto player = std::dynamic_pointer_cast<FlxUIDropDownMenuCustom>(group("Song")->members.back());
        ASSERT_TRUE(player);
        for (auto& b : player->list)
            items.push_back(b->label->text);
        // The song's own three characters stand in, in the order player, opponent, girlfriend, so
        // a choice can still be made from them.
        EXPECT_EQ(items, (std::vector<std::string>{"bf", "dad", "gf"}));
        EXPECT_EQ(player->selectedLabel(), "bf");
        choose(*player, "gf");
        EXPECT_EQ(ed->_song.get("player1").asString(), "gf");
    }
}

TEST_F(PanelTest, SongFieldsAndButtonsChangeTheChart) {
    openDefault();
    // The splash texture follows the typing; the note texture waits for its button.
    typeInto(*ed->noteSplashesInputText, "splashy");
    EXPECT_EQ(ed->_song.get("splashSkin").asString(), "splashy");
    typeInto(*ed->noteSkinInputText, "arrows");
    EXPECT_TRUE(ed->_song.get("arrowSkin").isNull());
    clickOn(*widget<FlxButton>("Song", "Change Notes"));
    EXPECT_EQ(ed->_song.get("arrowSkin").asString(), "arrows");
    // The title is copied by the frame loop, not by its field.
    typeInto(*ed->UI_songTitle, "Renamed");
    EXPECT_EQ(ed->_song.get("song").asString(), "Test-Song");
    // Reload Audio takes the name from the field, lower-cased, as the audio folders are named.
    clickOn(*widget<FlxButton>("Song", "Reload Audio"));
    // The button reads the field and not the chart, whose title is still Test-Song at this point.
    EXPECT_EQ(ed->currentSongName, "renamed");
    ASSERT_TRUE(FlxG::sound.music) << "the instrumental was reloaded";

    auto voices = widget<FlxUICheckBox>("Song", "Has voice track");
    ASSERT_TRUE(voices);
    EXPECT_TRUE(voices->checked);
    // The box starts ticked, so one click switches the voices off in the chart.
    tick(*voices);
    EXPECT_FALSE(ed->_song.get("needsVoices").asBool());
    EXPECT_TRUE(tracedLine("CHECKED!"));

    // The order matters: clearing the events first leaves the note behind, which shows that only
    // entries in lane -1 went. Clearing the notes then empties the section.
    clickOn(*widget<FlxButton>("Song", "Clear events"));
    EXPECT_EQ(str(entries(0)), "[[600,2,0,0]]");
    clickOn(*widget<FlxButton>("Song", "Clear notes"));
    EXPECT_EQ(str(entries(0)), "[]");
}

TEST_F(PanelTest, SaveWritesTheChartThroughTheDialog) {
    openDefault();
    struct Case {
        const char* button;
        const char* file;
        bool eventsOnly;
    } cases[] = {{"Save", "test-song.json", false}, {"Save Events", "events.json", true}};
    // Both buttons keep their dialog in the same member, so the first one has to be finished and
    // dropped before the second is opened, or the second pass could look at a leftover.
    for (auto& c : cases) {
        clickOn(*widget<FlxButton>("Song", c.button));
        frame();
        ASSERT_TRUE(ed->_file) << c.button;
        auto d = ed->_file->dialog();
        ASSERT_TRUE(d);
        // Stands for the user accepting the file name on offer. The write and the dropping of the
        // dialog are looked for only after further frames.
        d->confirm();
        frame(2);
        EXPECT_FALSE(ed->_file) << "the dialog is dropped after the write";
        // The chart's file is named after the title in lower case, Test-Song giving
        // test-song.json, while the events file has a fixed name.
        std::ifstream in(tree->root() / c.file);
        std::stringstream text;
        text << in.rdbuf();
        // The expected text is made with the editor's own functions, so this checks that the right
        // song reaches the right file completely, not what the format looks like.
        Dynamic want = c.eventsOnly ? ChartingState::eventsSong(ed->_song) : ed->_song;
        EXPECT_EQ(text.str(), ChartingState::chartFileText(want)) << c.button;
    }
}

TEST_F(PanelTest, ReloadJsonReadsTheChartWithoutDifficultySuffix) {
    // The two files differ in tempo, 150 against 99, so the BPM found afterwards tells which one
    // was read.
    tree->write("assets/data/test-song/test-song.json",
                "{\"song\": {\"song\": \"Test-Song\", \"notes\": [], \"bpm\": 150, \"speed\": 2}}");
    tree->write("assets/data/test-song/test-song-evil.json",
                "{\"song\": {\"song\": \"Test-Song\", \"notes\": [], \"bpm\": 99, \"speed\": 3}}");
    Assets::init();
    openDefault();
    // No chart under the name: the editor keeps its chart.
    Dynamic kept = ed->_song;
    // Renames the chart in place: the name now leads to no file, while the record stays the one
    // that kept refers to.
    ed->_song.set("song", "Missing");
    clickOn(*widget<FlxButton>("Song", "Reload JSON"));
    // Compares the record itself and not its contents, so even a reloaded chart with equal values
    // would fail here.
    EXPECT_EQ(GameState::SONG.recordPtr(), kept.recordPtr());
    EXPECT_TRUE(tracedLine("keeps its chart"));
    // The chart without the difficulty's suffix, then the editor restarts on it.
    ed->_song.set("song", "Test-Song");
    clickOn(*widget<FlxButton>("Song", "Reload JSON"));
    EXPECT_EQ(GameState::SONG.get("bpm").asInt(), 150);
    // A different record shows that the chart was replaced as a whole and not filled in place.
    EXPECT_NE(GameState::SONG.recordPtr(), kept.recordPtr());
}

TEST_F(PanelTest, EventsTheTableDoesNotNameAreIgnored) {
    openDefault();
    // The copy has to be deep, because a plain one would be another handle on the same chart and
    // change along with it.
    Dynamic before = ed->_song.deepCopy();
    // A drop-down's broadcast, a stepper without a name, a field read elsewhere, a box read elsewhere.
    ed->getEvent("click_dropdown", ed->eventDropDown.get(), Dynamic("1"), {});
    // With an event selected, a broadcast taken up by mistake has an entry it could change, which
    // the comparison at the end would show.
    ed->curSelectedNote = entries(0).at(1);
    ed->getEvent(FlxUINumericStepper::CHANGE_EVENT, ed->metronomeStepper.get(), Dynamic(5), {});
    ed->getEvent(FlxUIInputText::CHANGE_EVENT, ed->UI_songTitle.get(), Dynamic("x"), {});
    ed->getEvent(FlxUICheckBox::CLICK_EVENT, ed->playSoundDad.get(), Dynamic(true), {});
    // There is no sender here, so the event has to be dropped before anything is read from the
    // widget.
    ed->getEvent(FlxUICheckBox::CLICK_EVENT, nullptr, Dynamic(true), {});
    ed->getEvent("unknown", nullptr, nullptr, {});
    // Comparing the charts as text takes in the nested sections and entries too, not just the
    // song's own fields.
    EXPECT_EQ(Json::stringify(ed->_song), Json::stringify(before));
}

} // namespace
