// The chart editing operations: placing, selecting and deleting, sustains, sections and the section tools.
#include "ChartFixture.h"

#include "platform/input/MouseManager.h"

namespace {

using A = std::initializer_list<Dynamic>;

TEST_F(ChartTest, AClickPlacesANoteInItsCellAndControlMirrorsIt) {
    ed->dummyArrow = std::make_shared<FlxSprite>();
    ed->currentType = 2;
    struct Case {
        double markerY, mouseX;
        bool control;
        int zoomMult;
        std::vector<std::string> added;
    } cases[] = {
        {160, 130, false, 1, {"[600,2,0,2]"}},
        {160, 130, true, 1, {"[600,2,0,2]", "[600,6,0,2]"}},
        {160, 359, true, 1, {"[600,7,0,2]", "[600,3,0,2]"}},
        {160, 130, false, 2, {"[300,2,0,2]"}},  // a row is half a step at zoom 2
        {160, 130, false, 0, {"[1200,2,0,2]"}}, // and two steps at zoom 0.5
    };
    for (auto& c : cases) {
        ed->zoomMult = c.zoomMult;
        ed->updateZoom();
        use(makeChart(100, {{}}));
        ed->dummyArrow->y = c.markerY;
        FlxG::mouse.x = c.mouseX;
        holdControl(c.control);
        ed->addNote();
        holdControl(false);
        std::vector<std::string> got;
        for (size_t i = 0; i < entries(0).size(); ++i)
            got.push_back(str(entries(0).at(i)));
        EXPECT_EQ(got, c.added) << c.markerY << " " << c.mouseX;
        // The first of them is selected: the very entry of the section.
        EXPECT_EQ(ed->curSelectedNote.arrayPtr(), entries(0).at(0).arrayPtr());
    }
    EXPECT_TRUE(tracedLine("2, 1200, 0"));
}

TEST_F(ChartTest, EventsTakeTheChosenEventAndBothValues) {
    std::vector<std::string> names;
    for (auto& row : ChartingState::eventStuff)
        names.push_back(row[0]);
    ed->eventDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        0, 0, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true));
    ed->eventDropDown->setSelectedLabel("Hey!");
    ed->value1InputText = std::make_shared<FlxUIInputText>(0, 0, 100, "1");
    ed->value2InputText = std::make_shared<FlxUIInputText>(0, 0, 100, "0.6");
    ed->strumTimeInputText = std::make_shared<FlxUIInputText>(0, 0, 100, "0");
    ed->addNoteAt(450, -1, true);
    ASSERT_EQ(entries(0).size(), 1u) << "no mirrored event";
    EXPECT_EQ(str(entries(0).at(0)), "[450,-1,Hey!,1,0.6]");
    EXPECT_EQ(ed->strumTimeInputText->text, "450");
    ed->eventDropDown->_selectedId = "not a number";
    ed->addNoteAt(600, -1, false);
    EXPECT_EQ(entries(0).at(1).at(2).asString(), "") << "an unreadable choice is the first row";
    ed->eventDropDown = nullptr;
    ed->addNoteAt(750, -1, false);
    EXPECT_EQ(str(entries(0).at(2)), "[750,-1,,1,0.6]");
}

TEST_F(ChartTest, SelectingAndDeletingFindTheEntryBehindTheSprite) {
    use(makeChart(100, {{true,
                         {Dynamic::array(A{600, 2, 0, 0}), Dynamic::array(A{600, 6, 0, 0}),
                          Dynamic::array(A{900, -1, "Hey!", "", ""}), Dynamic::array(A{1200, 1})}}}));
    auto sprite = [&](int i) { return ed->curRenderedNotes->members[static_cast<size_t>(i)]; };
    // Lane 6 is drawn as lane 2 of the other side; deleting it removes lane 6, not lane 2.
    ed->selectNote(*sprite(1));
    EXPECT_EQ(ed->curSelectedNote.arrayPtr(), entries(0).at(1).arrayPtr());
    ed->deleteNote(*sprite(1));
    ASSERT_EQ(entries(0).size(), 3u);
    EXPECT_EQ(str(entries(0).at(0)), "[600,2,0,0]");
    EXPECT_TRUE(ed->curSelectedNote.isNull()) << "the selection went with its entry";
    // Events match lane -1; a two-element entry can be deleted but not selected.
    ed->selectNote(*sprite(1));
    EXPECT_EQ(ed->curSelectedNote.at(2).asString(), "Hey!");
    Dynamic selected = ed->curSelectedNote;
    ed->selectNote(*sprite(2));
    EXPECT_EQ(ed->curSelectedNote.arrayPtr(), selected.arrayPtr()) << "no match keeps the selection";
    ed->deleteNote(*sprite(2));
    EXPECT_EQ(entries(0).size(), 2u);
    EXPECT_FALSE(ed->curSelectedNote.isNull()) << "deleting another entry keeps the selection";
    // A sprite whose entry is gone changes nothing.
    auto stale = sprite(0);
    ed->deleteNote(*stale);
    ed->deleteNote(*stale);
    EXPECT_EQ(entries(0).size(), 1u);
}

TEST_F(ChartTest, AClickOnASpriteDeletesOrWithControlSelects) {
    use(makeChart(100, {{true, {Dynamic::array(A{600, 2, 0, 0}), Dynamic::array(A{600, 3, 0, 0})}}}));
    // The pointer over the first note's cell (x 120..160, y 160..200) on the default camera.
    auto cam = FlxG::cameras.reset();
    FlxG::mouse.screenX = 130;
    FlxG::mouse.screenY = 170;
    // Without the pack's note sheet the sprites have no frames to size a hitbox from: give them the cell.
    auto cells = [&] {
        for (auto& n : ed->curRenderedNotes->members)
            n->width = n->height = 40;
    };
    cells();
    holdControl(true);
    ed->clickRenderedNotes();
    cells();
    EXPECT_EQ(ed->curSelectedNote.at(1).asInt(), 2);
    holdControl(false);
    ed->clickRenderedNotes();
    cells();
    ASSERT_EQ(entries(0).size(), 1u);
    EXPECT_EQ(entries(0).at(0).at(1).asInt(), 3);
    EXPECT_TRUE(tracedLine("tryin to delete note..."));
    ed->clickRenderedNotes();
    EXPECT_EQ(entries(0).size(), 1u) << "nothing under the pointer any more";
}

TEST_F(ChartTest, SustainKeysStepAndStopAtZero) {
    use(makeChart(100, {{true, {Dynamic::array(A{0, 0, 0, 0}), Dynamic::array(A{0, 1, 100, 0})}}}));
    struct Case {
        int entry;
        double delta, result;
    } cases[] = {{0, 150, 150}, {0, 150, 300}, {1, -150, 0}, {1, -150, 0}, {1, 75, 75}};
    for (auto& c : cases) {
        ed->curSelectedNote = entries(0).at(static_cast<size_t>(c.entry));
        ed->changeNoteSustain(c.delta);
        EXPECT_EQ(entries(0).at(static_cast<size_t>(c.entry)).at(2).asFloat(), c.result);
    }
    EXPECT_EQ(ed->curRenderedSustains->length(), 2);
    Dynamic event = Dynamic::array(A{0, -1, "Hey!", "", ""});
    ed->curSelectedNote = event;
    ed->changeNoteSustain(150);
    EXPECT_EQ(event.at(2).asString(), "Hey!") << "an event has no sustain";
    ed->curSelectedNote = nullptr;
    ed->changeNoteSustain(150);
}

TEST_F(ChartTest, NewSectionsKeepTheFilesMemberOrder) {
    ed->_song.set("bpm", 133);
    ed->addSection();
    ed->addSection(32);
    Dynamic notes = ed->_song.get("notes");
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes.at(4).recordPtr()->keys(),
              (std::vector<std::string>{"lengthInSteps", "altAnim", "typeOfSection", "sectionNotes", "bpm",
                                        "changeBPM", "mustHitSection"}));
    EXPECT_EQ(str(notes.at(4)), str(ChartingState::newSection(16, 133)));
    EXPECT_EQ(notes.at(4).get("bpm").asInt(), 133);
    EXPECT_TRUE(notes.at(4).get("mustHitSection").asBool());
    EXPECT_EQ(notes.at(5).get("lengthInSteps").asInt(), 32);
    // A chart without a section list gets one.
    ed->_song.set("notes", nullptr);
    ed->addSection();
    EXPECT_EQ(ed->_song.get("notes").size(), 1u);
}

TEST_F(ChartTest, SectionTools) {
    auto chart = [] {
        return makeChart(
            100, {{true, {Dynamic::array(A{100, 0, 0, 1})}},
                  {true, {Dynamic::array(A{2500, 0, 0, 3}), Dynamic::array(A{2600, -1, "Hey!", "1", "2"})}},
                  {true, {Dynamic::array(A{4900, 2, 0, 0})}},
                  {true, {}}});
    };
    auto list = [&](int s) {
        std::string out;
        for (size_t i = 0; i < entries(s).size(); ++i)
            out += str(entries(s).at(i));
        return out;
    };
    // Copy section 1, paste on 3: 4800 ms later, five-element events stay five elements.
    use(chart(), 1);
    ed->copySection();
    ChartingState::curSection = 3;
    ed->pasteSection();
    EXPECT_EQ(list(3), "[7300,0,0,3][7400,-1,Hey!,1,2]");
    // Pasting a section into itself copies what was there once.
    use(chart(), 1);
    ed->copySection();
    ed->pasteSection();
    EXPECT_EQ(list(1), "[2500,0,0,3][2600,-1,Hey!,1,2][2500,0,0,3][2600,-1,Hey!,1,2]");
    // Copy last section with 1 on section 2: section 1's entries one section later, three elements each.
    use(chart(), 2);
    ed->copyLastSection(1);
    EXPECT_EQ(list(2), "[4900,2,0,0][4900,0,0][5000,-1,Hey!]");
    // A count beyond the current section copies section 0 into section N.
    use(chart(), 1);
    ed->copyLastSection(3);
    EXPECT_EQ(list(3), "[7300,0,0]");
    // Negative counts read a later section; a count naming no section does nothing.
    use(chart(), 1);
    ed->copyLastSection(-1);
    EXPECT_EQ(list(1), "[2500,0,0,3][2600,-1,Hey!,1,2][2500,2,0]");
    use(chart(), 2);
    ed->copyLastSection(-5);
    EXPECT_EQ(list(2), "[4900,2,0,0]");
    EXPECT_TRUE(tracedLine("no such section"));
    // Zero doubles the section once.
    use(chart(), 0);
    ed->copyLastSection(0);
    EXPECT_EQ(list(0), "[100,0,0,1][100,0,0]");

    // Swap moves notes to the other side and leaves events.
    use(makeChart(100, {{true,
                         {Dynamic::array(A{0, 0}), Dynamic::array(A{0, 3}), Dynamic::array(A{0, 4}),
                          Dynamic::array(A{0, 7}), Dynamic::array(A{0, -1, "e", "", ""})}}}));
    ed->swapSection();
    EXPECT_EQ(list(0), "[0,4][0,7][0,0][0,3][0,-1,e,,]");
    EXPECT_TRUE(ed->_song.get("notes").at(0).get("mustHitSection").asBool());

    // Clear empties the current section only.
    use(chart(), 1);
    ed->curSelectedNote = entries(1).at(0);
    ed->clearSection();
    EXPECT_EQ(list(1), "");
    EXPECT_EQ(list(0), "[100,0,0,1]");
    EXPECT_FALSE(ed->curSelectedNote.isNull()) << "the tools leave the selection";
}

TEST_F(ChartTest, ClearEventsAndClearNotesActOnEverySection) {
    auto chart = [] {
        return makeChart(100, {{true, {Dynamic::array(A{0, -1, "a", "", ""}), Dynamic::array(A{0, 1, 0, 0})}},
                               {true,
                                {Dynamic::array(A{2400, 5, 0, 0}), Dynamic::array(A{2400, -1, "b", "", ""}),
                                 Dynamic::array(A{2500, -1, "c", "", ""})}}});
    };
    use(chart());
    ed->clearEvents();
    EXPECT_EQ(str(entries(0)) + str(entries(1)), "[[0,1,0,0]][[2400,5,0,0]]");
    use(chart());
    ed->clearNotes();
    EXPECT_EQ(str(entries(0)) + str(entries(1)), "[[0,-1,a,,]][[2400,-1,b,,],[2500,-1,c,,]]");
}

TEST_F(ChartTest, OnlyAddingWritesTheAutosave) {
    use(makeChart(100, {{}}));
    ed->addNoteAt(600, 1, false);
    Dynamic saved = FlxG::save.data.get("autosave");
    ASSERT_TRUE(saved.isString());
    EXPECT_NE(saved.asString().find("[600,1,0,0]"), std::string::npos);
    ed->deleteNote(*ed->curRenderedNotes->members[0]);
    ed->clearSection();
    EXPECT_EQ(FlxG::save.data.get("autosave").asString(), saved.asString());
}

TEST_F(ChartTest, EditsOnAMissingSectionChangeNothing) {
    Dynamic chart = makeChart(100, {{}, {}});
    chart.get("notes").setAt(1, nullptr);
    use(chart, 1);
    ed->addNoteAt(600, 1, true);
    ed->pasteSection();
    ed->swapSection();
    ed->clearSection();
    ed->copyLastSection(1);
    ed->clearNotes();
    EXPECT_TRUE(chart.get("notes").at(1).isNull());
    EXPECT_TRUE(tracedLine("is missing from the chart"));
    // An entry made unreadable by hand is skipped by the tools.
    Dynamic broken = makeChart(100, {{true, {Dynamic(3), Dynamic::array(A{0, 1, 0, 0})}}});
    use(broken);
    ed->swapSection();
    ed->clearEvents();
    EXPECT_EQ(str(entries(0)), "[3,[0,5,0,0]]");
}

} // namespace
