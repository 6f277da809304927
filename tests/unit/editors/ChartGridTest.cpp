// The chart editor's timing maths, zoom and the placing of notes, events, labels and sustain tails.
#include "ChartFixture.h"

#include "sprites/AttachedFlxText.h"

namespace {

using A = std::initializer_list<Dynamic>;

// At 100 BPM a beat is 600 ms and a section 2400 ms, four beats whatever its length in steps.
// Start times add up the sections before the target, and a tempo change lasts from its own section
// on: with section 1 at 200 BPM, section 2 starts at 2400 + 1200 = 3600.
TEST_F(ChartTest, SectionStartTimesUnderTempoChanges) {
    struct Case {
        const char* what;
        double songBpm;
        std::vector<SectionSpec> sections;
        int section, offset;
        double start;
    } cases[] = {
        {"section 0", 100, {{}, {}, {}}, 0, 0, 0},
        {"section 2 at 100 BPM", 100, {{}, {}, {}}, 2, 0, 4800},
        {"section 1 changes to 200", 100, {{}, {true, {}, 16, true, 200}, {}}, 2, 0, 3600},
        {"a change applies to its own section", 100, {{true, {}, 16, true, 50}, {}}, 1, 0, 4800},
        {"32 steps still count as four beats", 100, {{}, {true, {}, 32}, {}}, 2, 0, 4800},
        {"the offset counts from the current section", 100, {{}, {}, {}}, 1, 1, 4800},
        {"below section 1 is 0", 100, {{}, {}}, 0, -1, 0},
        {"a change to 0 is ignored", 100, {{}, {true, {}, 16, true, 0}, {}}, 2, 0, 4800},
        {"a chart without a tempo is timed at 100", 0, {{}, {}}, 1, 0, 2400},
        {"a later section's change does not reach back", 150, {{}, {}, {true, {}, 16, true, 60}}, 2, 0, 3200},
    };
    for (auto& c : cases) {
        // Only the song and the current section are set, with no redraw in between, so the start
        // time has to come from the chart and not from the tempo Conductor holds.
        ed->_song = makeChart(c.songBpm, c.sections);
        ChartingState::curSection = c.section;
        EXPECT_DOUBLE_EQ(ed->sectionStartTime(c.offset), c.start) << c.what;
    }
    EXPECT_TRUE(tracedLine("the change is ignored"));
}

// zoomMult is an index into the zoom table, not a factor: 0 to 4 give 0.5, 1, 2, 4 and 8, and -1
// reads as the first entry. The height is two sections of 16 rows at 40 px, times the zoom, so
// 1280 at zoom 1; the width stays at nine 40 px columns, one for events and eight lanes.
TEST_F(ChartTest, ZoomTableSetsTheGridAndTheReadOut) {
    ed->zoomTxt = std::make_shared<FlxText>(10, 10, 0, "Zoom: 1x", 16);
    struct Case {
        int mult;
        double zoom;
        double gridHeight;
        const char* text;
    } cases[] = {{0, 0.5, 640, "Zoom: 0.5x"}, {1, 1, 1280, "Zoom: 1x"},  {2, 2, 2560, "Zoom: 2x"},
                 {3, 4, 5120, "Zoom: 4x"},    {4, 8, 10240, "Zoom: 8x"}, {-1, 0.5, 640, "Zoom: 0.5x"}};
    for (auto& c : cases) {
        ed->zoomMult = c.mult;
        ed->updateZoom();
        EXPECT_EQ(ed->curZoom, c.zoom);
        EXPECT_EQ(ed->gridBG->height, c.gridHeight);
        EXPECT_EQ(ed->gridBG->width, 360);
        EXPECT_EQ(ed->zoomTxt->text, c.text);
        // The layer: grid, the dimmed lower half, the two dividers at x 200 and 40.
        ASSERT_EQ(ed->gridLayer->length(), 4);
        // The dimmed part begins halfway down, where the next section is drawn, so it has to move
        // with the zoom.
        EXPECT_EQ(ed->gridLayer->members[1]->y, c.gridHeight / 2);
        EXPECT_DOUBLE_EQ(ed->gridLayer->members[1]->alpha, 0.4);
        // The divider at 40 closes the event column, and the one at 200 = 40 + 4 * 40 splits the
        // eight lanes into two sides of four.
        EXPECT_EQ(ed->gridLayer->members[2]->x, 200);
        EXPECT_EQ(ed->gridLayer->members[3]->x, 40);
        EXPECT_EQ(ed->gridLayer->members[3]->height, c.gridHeight);
    }
}

// A step at 100 BPM is 150 ms, so 600 ms is four rows of 40 px, y 160 at zoom 1. The zoom scales
// the result once through the grid's height, and withZoom applies it a second time: at zoom 2 that
// is 320 without it and 640 with it. A time before 0 gives a y above the grid and is not clamped.
TEST_F(ChartTest, TimeAndGridPositionMapBothWays) {
    struct Case {
        double zoom, time;
        bool withZoom;
        double y;
    } cases[] = {
        {1, 600, false, 160},  {1, 600, true, 160},  {2, 600, false, 320},  {2, 600, true, 640},
        {0.5, 600, false, 80}, {0.5, 600, true, 40}, {1, -150, false, -40}, {1, 2400, false, 640},
    };
    for (auto& c : cases) {
        // Turns the factor back into a table index, which works only for the three zooms used in
        // the cases.
        ed->zoomMult = c.zoom == 0.5 ? 0 : c.zoom == 1 ? 1 : 2;
        ed->updateZoom();
        EXPECT_DOUBLE_EQ(ed->getYfromStrum(c.time, c.withZoom), c.y) << c.zoom << " " << c.time;
        // Goes back with the same flag, since away from zoom 1 a y made with the second scaling
        // means another time when read without it.
        EXPECT_DOUBLE_EQ(ed->getStrumTime(c.y, c.withZoom), c.time) << c.zoom << " " << c.y;
    }
}

TEST_F(ChartTest, StepCounterFollowsTheLastTempoChangeBeforeTheTime) {
    // Without music the instrumental's time reads 0; the offset stands in for it.
    EXPECT_EQ(ed->recalculateSteps(0), 0);
    // Steps are rounded down: 449 / 150 is 2.99 and gives 2, while 450 gives the full 3.
    EXPECT_EQ(ed->recalculateSteps(449), 2);
    EXPECT_EQ(ed->recalculateSteps(450), 3);
    // A beat is four whole steps, so step 3 is still in beat 0 and step 8 starts beat 2.
    EXPECT_EQ(ed->curBeat, 0);
    EXPECT_EQ(ed->recalculateSteps(1200), 8);
    EXPECT_EQ(ed->curBeat, 2);
    // An entry at the time itself does not count yet (strictly before).
    Conductor::bpmChangeMap = {{16, 0, 200}};
    // The entry's time of 0 is compared with the music's time of 0, without the 300 ms offset, so
    // the count stays at 300 / 150 = 2.
    EXPECT_EQ(ed->recalculateSteps(300), 2);
    Conductor::bpmChangeMap = {{16, -1, 200}};
    // Now the entry counts: its 16 steps plus 301 / 150 rounded down to 2. The step length is
    // still the 150 ms of Conductor's tempo; the entry's 200 BPM would mean 75 ms and a count of
    // 20.
    EXPECT_EQ(ed->recalculateSteps(300), 18);
}

TEST_F(ChartTest, NotesEventsAndLabelsAreDrawnInTheirCells) {
    // The list holds a plain note, a typed sustain on the opponent's side, a note without a type,
    // an event with one value, and a note lying past the section's end.
    use(makeChart(100, {{true,
                         {Dynamic::array(A{600, 2, 0, 0}), Dynamic::array(A{150, 5, 150, 3}),
                          Dynamic::array(A{300, 1, 0}), Dynamic::array(A{450, -1, "Hey!", "1"}),
                          Dynamic::array(A{5000, 0, 0, 0})}},
                        {false, {}}}));
    auto& notes = ed->curRenderedNotes->members;
    ASSERT_EQ(notes.size(), 5u);
    struct Want {
        double x, y;
        int data;
        bool mustPress;
        int type;
    } want[] = {
        {120, 160, 2, true, 0}, {240, 40, 1, false, 3}, {80, 80, 1, true, 0},
        {0, 120, -1, false, 0}, {40, 53, 0, true, 0}, // 5000 ms wraps by the section's 2400 ms: 200 ms,
                                                      // y 53.3
    };
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        // x is 40 px per lane after the event column: lane 2 gives 40 + 2 * 40 = 120, lane 5 gives
        // 240 and lane -1 gives 0. noteData is the lane within its side, so lane 5 becomes 1.
        EXPECT_EQ(notes[i]->x, want[i].x);
        EXPECT_EQ(notes[i]->y, want[i].y);
        EXPECT_EQ(notes[i]->noteData, want[i].data);
        // The table's mustPress for the event is only a filler and is not compared.
        if (want[i].data >= 0) {
            EXPECT_EQ(notes[i]->mustPress, want[i].mustPress);
        }
        EXPECT_EQ(notes[i]->noteType(), want[i].type);
        EXPECT_TRUE(notes[i]->inEditor);
    }
    // Two labels: the type-3 note's number and the event's three lines (a missing value reads null).
    auto& labels = ed->curRenderedNoteType->members;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text, "3");
    EXPECT_EQ(labels[0]->xAdd, -32);
    EXPECT_EQ(labels[0]->alignment, FlxTextAlign::CENTER);
    EXPECT_EQ(labels[1]->text, "Event: Hey!\nValue 1: 1\nValue 2: null");
    EXPECT_EQ(labels[1]->alignment, FlxTextAlign::RIGHT);
    // The label takes its place from the event it tracks during update, so its position is read
    // only after one.
    labels[1]->update(0);
    EXPECT_EQ(labels[1]->x + labels[1]->fieldWidth, notes[3]->x - 10) << "right edge 10 px left of the event";
    EXPECT_EQ(labels[1]->sprTracker.lock(), notes[3]);
    // One tail: the one-step sustain, 60 px from the middle of its cell.
    auto& tails = ed->curRenderedSustains->members;
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0]->height, 60);
    EXPECT_EQ(tails[0]->width, 8);
    // Centres the 8 px tail in the 40 px column: (40 - 8) / 2 = 16.
    EXPECT_EQ(tails[0]->x, 240 + 16);
    EXPECT_EQ(tails[0]->y, 40 + 20);
}

// The heights fit 40 px per step times the zoom, plus 40 times the zoom, minus 20. At zoom 1, 150
// ms gives 40 + 40 - 20 = 60 and 600 ms gives 180. A very short sustain is raised to half a zoomed
// cell plus 20: 1 ms gives 40 at zoom 1 and 60 at zoom 2.
TEST_F(ChartTest, SustainTailHeights) {
    struct Case {
        int zoomMult;
        double sustain;
        double height;
    } cases[] = {{1, 150, 60}, {1, 1, 40}, {1, 600, 180}, {2, 150, 140},
                 {2, 1, 60},   {0, 1, 30}, {0, 2400, 320}};
    for (auto& c : cases) {
        ed->zoomMult = c.zoomMult;
        // The zoom is set before the chart is drawn, because the tail gets its size during the
        // drawing.
        ed->updateZoom();
        use(makeChart(100, {{true, {Dynamic::array(A{0, 0, c.sustain, 0})}}}));
        ASSERT_EQ(ed->curRenderedSustains->length(), 1);
        EXPECT_EQ(ed->curRenderedSustains->members[0]->height, c.height) << c.zoomMult << " " << c.sustain;
    }
    use(makeChart(100, {{true, {Dynamic::array(A{0, 0, 0, 0}), Dynamic::array(A{0, 1, -5, 0})}}}));
    EXPECT_EQ(ed->curRenderedSustains->length(), 0) << "no tail without a sustain";
}

TEST_F(ChartTest, TheNextSectionShowsDimmedBelowWithSidesSwappedWhenOwnersDiffer) {
    auto next = [&](bool mustHitNow, bool mustHitNext) {
        use(makeChart(100, {{mustHitNow, {}},
                            {mustHitNext,
                             {Dynamic::array(A{2400, 0, 0}), Dynamic::array(A{2550, 5, 0}),
                              Dynamic::array(A{2700, -1, "", "", ""})}}}));
        std::vector<double> xs;
        for (auto& n : ed->nextRenderedNotes->members)
            xs.push_back(n->x);
        return xs;
    };
    // Lanes count from the side that owns the section. With different owners lane 0 is drawn at
    // 200, the column of lane 4, and lane 5 at 80, the column of lane 1; the event stays in its
    // own column.
    EXPECT_EQ(next(true, false), (std::vector<double>{200, 80, 0}));
    EXPECT_EQ(next(true, true), (std::vector<double>{40, 240, 0}));
    // 2400 is the next section's start and 2550 one step later, which gives the halfway line at
    // 640 and the row 40 px below it.
    EXPECT_EQ(ed->nextRenderedNotes->members[0]->y, 640);
    EXPECT_EQ(ed->nextRenderedNotes->members[1]->y, 680);
    EXPECT_DOUBLE_EQ(ed->nextRenderedNotes->members[0]->alpha, 0.6);
    EXPECT_EQ(ed->curRenderedNoteType->length(), 0) << "no labels for the next section";
    // The last section has no next one.
    ChartingState::curSection = 1;
    ed->updateGrid();
    EXPECT_EQ(ed->nextRenderedNotes->length(), 0);
}

TEST_F(ChartTest, RedrawSetsTheSectionTempo) {
    // Section 2 has no change of its own and inherits the 200 of section 1; section 3 asks for 0,
    // which does not replace the 200 in force.
    use(makeChart(100, {{}, {true, {}, 16, true, 200}, {}, {true, {}, 16, true, 0}}));
    struct Case {
        int section;
        double bpm;
    } cases[] = {{0, 100}, {1, 200}, {2, 200}, {3, 200}};
    for (auto& c : cases) {
        ChartingState::curSection = c.section;
        ed->updateGrid();
        EXPECT_EQ(Conductor::bpm, c.bpm) << c.section;
    }
    EXPECT_TRUE(tracedLine("BPM of this section:"));
}

TEST_F(ChartTest, ChangingToASectionThatDoesNotExistLandsOnSectionZero) {
    for (int target : {-1, 4, 99}) {
        // Starts from section 2 on each pass, so that a 0 afterwards shows a move and not a
        // section left as it was.
        ChartingState::curSection = 2;
        ed->changeSection(target);
        EXPECT_EQ(ChartingState::curSection, 0) << target;
    }
    ed->changeSection(3, false);
    EXPECT_EQ(ChartingState::curSection, 3);
    EXPECT_TRUE(tracedLine("changing section3"));
    ed->resetSection(true);
    EXPECT_EQ(ChartingState::curSection, 0);
}

TEST_F(ChartTest, DamagedChartsDrawWhatTheyCan) {
    Dynamic chart = makeChart(100, {{true,
                                     {Dynamic::array(A{600, 2, 0, 0}), Dynamic(5), Dynamic(nullptr),
                                      Dynamic::array(A{}), Dynamic::array(A{"x", "y", "z"})}},
                                    {},
                                    {}});
    chart.get("notes").setAt(1, nullptr);
    chart.get("notes").at(2).set("sectionNotes", "nothing");
    chart.get("notes").at(0).set("lengthInSteps", 0);
    use(chart);
    ASSERT_EQ(ed->curRenderedNotes->length(), 3) << "the two lists among the entries, and the empty one";
    EXPECT_EQ(ed->curRenderedNotes->members[0]->y, 160) << "a 0-step section is drawn as 16 steps";
    EXPECT_EQ(ed->curRenderedNotes->members[1]->x, 40) << "an empty entry is a note at 0 in lane 0";
    EXPECT_TRUE(tracedLine("not a list"));
    for (int s : {1, 2}) {
        ChartingState::curSection = s;
        ed->updateGrid();
        EXPECT_EQ(ed->curRenderedNotes->length(), 0);
    }
    ed->changeSection(1);
    EXPECT_EQ(ChartingState::curSection, 0) << "a null section is not a section";
    ed->_song.set("notes", nullptr);
    ed->changeSection(0);
    // With no section list at all, a missing section still counts as four beats at the song's
    // tempo: 3 * 2400 = 7200.
    EXPECT_EQ(ed->sectionStartTime(3), 7200);
}

} // namespace

#include "platform/reflect/Reflect.h"

namespace {

TEST_F(ChartTest, TheEditorsClassesAnswerByName) {
    // Reflect finds classes by name through what these calls register, so they come before the
    // first lookup.
    reflectChartingState();
    reflectFlxUIDropDownMenuCustom();
    EXPECT_EQ(Reflect::getStatic("ChartingState", "GRID_SIZE").asInt(), 40);
    ChartingState::curSection = 3;
    EXPECT_EQ(Reflect::getStatic("ChartingState", "curSection").asInt(), 3);
    auto menu = std::make_shared<FlxUIDropDownMenuCustom>(
        0, 0, FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "gf"}, true));
    Dynamic d(std::static_pointer_cast<Object>(menu));
    EXPECT_EQ(Reflect::getProperty(d, "selectedLabel").asString(), "bf");
    // The ids here are positions written as text, so 1 picks gf. Setting the property by name has
    // to run the menu's own setter, or the label would stay at bf.
    Reflect::setProperty(d, "selectedId", "1");
    EXPECT_EQ(menu->selectedLabel(), "gf");
}

} // namespace
