// The options on the asset pack: the options menu and its saves, the preferences page, the key-binding page
// and the note-colour page, driven by key presses.
#include <filesystem>
#include <mutex>

#include "FrontHarness.h"
#include "core/Main.h"
#include "frontend/CheckboxThingie.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/NotesSubstate.h"
#include "frontend/OptionsState.h"
#include "frontend/PreferencesSubstate.h"
#include "platform/text/FlxText.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedText.h"
#include "sprites/ColorSwap.h"

namespace {

// Fixture for the option pages, driven by key events on a booted game. The preferences and the
// pages' cursor positions are static, so they outlast a page or menu object; SetUp and TearDown
// therefore put back values that the tests change. toOptions boots to the menu, openPage goes from
// there to one page, and the tests then compare three places: the page's widgets, the running
// ClientPrefs and the save files on disk.
class Options : public FrontHarness {
protected:
    void SetUp() override {
        FrontHarness::SetUp();
        // A skip inside the harness's SetUp returns from that function only, so it has to be asked
        // about here before going on.
        if (IsSkipped()) return;
        ClientPrefs::framerate = 60;
        ClientPrefs::lowQuality = false;
        ClientPrefs::downScroll = false;
        ClientPrefs::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    }
    void TearDown() override {
        // Drops the sink that traceInto may have installed before the harness shuts down; a line
        // traced during the shutdown would otherwise be pushed into a vector that ended with the
        // test body.
        setTraceSink(nullptr);
        FrontHarness::TearDown();
        ClientPrefs::framerate = 60;
        // The frame-rate rows change the running game's rate as well as the preference, so both go
        // back to 60; the tests count frames as sixtieths of a second.
        FlxG::setUpdateFramerate(60);
        FlxG::setDrawFramerate(60);
    }

    // The title's start-up (input, slots, preferences), then the options menu once its fade-in has ended.
    std::shared_ptr<OptionsState> toOptions() {
        saveBeforeStart("flashing", true);
        boot();
        frames();
        FlxTransitionableState::skipNextTransIn = true;
        MusicBeatState::switchState(std::make_shared<OptionsState>());
        seconds(1.2);
        // The checks below are EXPECT, not ASSERT, because ASSERT needs a function returning void.
        // A null result therefore reaches the caller, which asserts on it before use.
        auto options = screen<OptionsState>();
        EXPECT_TRUE(options);
        EXPECT_FALSE(options && options->subState) << "the fade-in has ended";
        return options;
    }
    // Row 0 Notes, 1 Controls, 2 Preferences; the page after its first frames.
    template <class Page> std::shared_ptr<Page> openPage(int row) {
        // The menu has three rows and wraps, so two presses at most reach the wanted one, wherever
        // the static cursor was left.
        for (int i = 0; i < 3 && OptionsState::curSelected != row; ++i)
            tap(FlxKey::DOWN);
        EXPECT_EQ(OptionsState::curSelected, row);
        tap(FlxKey::ENTER);
        auto page = std::dynamic_pointer_cast<Page>(FlxG::state->subState);
        EXPECT_TRUE(page);
        // Presses in a page's first frames are ignored, so these are run through here and the
        // caller's first key counts.
        frames(6);
        return page;
    }
    // Taps the key until done() holds, at most limit times.
    template <class F> bool pressUntil(int key, F done, int limit = 20) {
        // The condition is tested before the first press, so a cursor already in place is not
        // moved. After the last allowed press it is tested once more by the return, which gives
        // false when the row was never reached.
        for (int i = 0; i < limit && !done(); ++i)
            tap(key);
        return done();
    }
    static std::string prefRow() {
        return PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)];
    }
    void hold(int key, int n) {
        // Sends no key-up: the key stays down through later frames until release() is called, so a
        // test can look at values halfway through a hold.
        keyEvent(PlatformEvent::Type::KeyDown, key);
        frames(n);
    }
    void release(int key) {
        keyEvent(PlatformEvent::Type::KeyUp, key);
        // The key-up is seen by the game in a frame of its own, which also lets whatever happens
        // on release take place before the test goes on.
        frames();
    }
    void traceInto(std::vector<std::string>& lines) {
        static std::mutex m;
        // The vector is captured by reference, so lines show up in the caller's own list as they
        // are traced. The mutex is static and outlives the call, and makes pushes from different
        // threads take turns.
        setTraceSink([&lines](const std::string& line) {
            std::lock_guard<std::mutex> lock(m);
            lines.push_back(line);
        });
    }
};

// The options menu

TEST_F(Options, TheMenuWrapsOpensPagesOverItselfAndSavesBothSlotsWheneverOneCloses) {
    auto options = toOptions();
    ASSERT_TRUE(options);
    // The end of the fade-in is an overlay closing: both slots are written.
    EXPECT_FALSE(onDisk("tembra").get("noteOffset").isNull());
    EXPECT_TRUE(onDisk("controls").get("customControls").isArray());

    struct Step {
        int key, selected;
    };
    // From row 0, UP wraps to 2, DOWN wraps back to 0 and the next DOWN gives 1.
    for (auto [key, selected] : std::vector<Step>{{FlxKey::UP, 2}, {FlxKey::DOWN, 0}, {FlxKey::DOWN, 1}}) {
        tap(key);
        EXPECT_EQ(OptionsState::curSelected, selected);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(options->grpOptions->members[static_cast<size_t>(i)]->alpha,
                             i == selected ? 1 : 0.6);
    }
    EXPECT_EQ(plays("scrollMenu"), 0) << "moving is silent";

    // Each row opens its page; the rows hide under it and come back on close, with both slots rewritten
    // although nothing changed.
    struct Row {
        int row;
        std::string page;
    };
    for (const auto& [row, page] :
         std::vector<Row>{{0, "NotesSubstate"}, {1, "ControlsSubstate"}, {2, "PreferencesSubstate"}}) {
        // The steps above ended on row 1, so row 0 takes two presses (1, 2, 0) and the later rows
        // one each.
        ASSERT_TRUE(pressUntil(FlxKey::DOWN, [&] { return OptionsState::curSelected == row; }));
        // (before the key page copies the table)
        ClientPrefs::lastControls[23] = FlxKey::F1 + row;
        // The key page puts its own copy of the table into force when it closes. The marker in
        // entry 23 must therefore be there before this press; written afterwards, it would be
        // overwritten on the pass for row 1.
        tap(FlxKey::ENTER);
        ASSERT_TRUE(options->subState);
        EXPECT_STREQ(options->subState->className(), page.c_str());
        for (auto& r : options->grpOptions->members)
            EXPECT_DOUBLE_EQ(r->alpha, 0);
        frames(6);
        // A value changed behind the page's back shows whether the close wrote the slots.
        ClientPrefs::noteOffset = 10 + row;
        tap(FlxKey::ESCAPE);
        EXPECT_FALSE(options->subState) << page;
        // Both markers differ from pass to pass (10, 11, 12 and three successive key codes), so a
        // file left from the previous close cannot satisfy these checks.
        EXPECT_EQ(onDisk("tembra").get("noteOffset").asInt(), 10 + row) << page;
        EXPECT_EQ(onDisk("controls").get("customControls")[23].asInt(), FlxKey::F1 + row) << page;
        EXPECT_EQ(OptionsState::curSelected, row);
        EXPECT_DOUBLE_EQ(options->grpOptions->members[static_cast<size_t>(row)]->alpha, 1);
    }
}

TEST_F(Options, BackLeavesForTheMainMenuAndAnAcceptInTheSameFrameOpensNoPage) {
    auto options = toOptions();
    ASSERT_TRUE(options);
    tap(FlxKey::DOWN);
    tapTogether({FlxKey::ESCAPE, FlxKey::ENTER});
    EXPECT_EQ(plays("cancelMenu"), 1);
    // A fade to the next screen is itself an overlay, so a non-null subState is allowed here as
    // long as it is the fade and not an option page.
    EXPECT_FALSE(std::dynamic_pointer_cast<MusicBeatSubstate>(options->subState) &&
                 std::string(options->subState->className()) != "CustomFadeTransition");
    ASSERT_TRUE(until("MainMenuState", 2));
    // The row chosen last is kept for the rest of the run.
    MusicBeatState::switchState(std::make_shared<OptionsState>());
    ASSERT_TRUE(until("OptionsState", 2));
    // The DOWN at the start moved the cursor from 0 to 1. This is a new OptionsState object, so
    // the row can only have come through the static field.
    EXPECT_EQ(OptionsState::curSelected, 1);
}

// The preferences page

TEST_F(Options, PreferencesSkipHeadingsTogglePreferencesAtOnceAndIgnoreTheOpeningPress) {
    toOptions();
    tap(FlxKey::UP);
    // Opened by hand and not through openPage, whose six extra frames would run past the time in
    // which presses are ignored, and that time is what is tested next.
    tap(FlxKey::ENTER);
    auto page = std::dynamic_pointer_cast<PreferencesSubstate>(FlxG::state->subState);
    ASSERT_TRUE(page);
    EXPECT_EQ(PreferencesSubstate::curSelected, 1) << "opens on Low Quality";
    // The press that opened the page, and any within its first frames, toggle nothing.
    tap(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::lowQuality);
    // Lets the rest of the ignored frames go by, so that the moves below are taken.
    frames(4);

    struct Move {
        int key;
        std::string row;
    };
    // UP from the first selectable row wraps to the last, FPS Counter, and DOWN wraps back.
    // Headings in between are stepped over in one press, and the description text must follow at
    // every stop. The list ends on Framerate, a number row, for the check after it.
    for (const auto& [key, row] : std::vector<Move>{{FlxKey::UP, "FPS Counter"},
                                                    {FlxKey::DOWN, "Low Quality"},
                                                    {FlxKey::DOWN, "Persistent Cached Data"},
                                                    {FlxKey::DOWN, "Framerate"},
                                                    {FlxKey::DOWN, "Downscroll"},
                                                    {FlxKey::UP, "Framerate"}}) {
        tap(key);
        EXPECT_EQ(PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)], row);
        EXPECT_EQ(page->descText->text, PreferencesSubstate::description(row));
    }
    // ACCEPT on a number row does nothing; LEFT or RIGHT on a checkbox row does nothing.
    tap(FlxKey::ENTER);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    tap(FlxKey::DOWN);
    tap(FlxKey::RIGHT);
    EXPECT_FALSE(ClientPrefs::downScroll);

    // Each checkbox row inverts its preference; the counter follows at once.
    auto boxOf = [&](const std::string& row) {
        // The two arrays run in parallel: checkboxNumber[i] is the index in options of the row
        // that checkboxArray[i] belongs to. Headings and number rows have no box, so a row's index
        // cannot be used on checkboxArray directly.
        for (size_t i = 0; i < page->checkboxNumber.size(); ++i)
            if (PreferencesSubstate::options[static_cast<size_t>(page->checkboxNumber[i])] == row)
                return page->checkboxArray[i];
        return std::shared_ptr<CheckboxThingie>();
    };
    auto lights = boxOf("Flashing Lights");
    ASSERT_TRUE(lights->daValue());
    // Taken before the toggle, since a box that started its animation again would fall back to a
    // lower frame. The later check is "not less" because the animation may still be running or may
    // have finished.
    int framesBefore = lights->animation.curAnim->curFrame;
    tap(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(boxOf("Downscroll")->daValue());
    EXPECT_EQ(boxOf("Downscroll")->animation.name(), "checked");
    EXPECT_LE(boxOf("Downscroll")->animation.curAnim->curFrame, 1)
        << "the box just turned on plays from the start";
    EXPECT_GE(lights->animation.curAnim->curFrame, framesBefore) << "a box already on does not replay";

    ASSERT_TRUE(pressUntil(FlxKey::DOWN, [] { return prefRow() == "FPS Counter"; }));
    ASSERT_TRUE(Main::fpsVar);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(Main::fpsVar->visible);
    // Downscroll once and the counter off and on make three. The ignored presses at the opening,
    // ACCEPT on Framerate and RIGHT on Downscroll added none.
    EXPECT_EQ(plays("scrollMenu"), 3) << "one per toggle; moving is silent";
}

TEST_F(Options, NumberRowsClampAndApplyTheFrameRateAndHoldingSpeedsUpTheNoteDelay) {
    toOptions();
    auto page = openPage<PreferencesSubstate>(2);
    ASSERT_TRUE(page);
    // The page opens on Low Quality; the first press goes to Persistent Cached Data, the second to
    // Framerate.
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN); // Framerate

    struct Press {
        int start, key, expected;
    };
    // The range is 60 to 240, tested at both ends and by one step inside it. In the 240 case the
    // preference does not change, yet the game was left at 61 by the case before, so the press
    // must apply the rate even when the value is already at its limit.
    for (auto [start, key, expected] : std::vector<Press>{{60, FlxKey::LEFT, 60},
                                                          {60, FlxKey::RIGHT, 61},
                                                          {240, FlxKey::RIGHT, 240},
                                                          {120, FlxKey::LEFT, 119}}) {
        ClientPrefs::framerate = start;
        tap(key);
        EXPECT_EQ(ClientPrefs::framerate, expected) << start;
        EXPECT_EQ(FlxG::updateFramerate(), expected) << "the game runs at the new rate at once";
        EXPECT_EQ(FlxG::drawFramerate(), expected);
    }
    ClientPrefs::framerate = 60;
    // The preference was written directly, which does not touch the running game. This press
    // clamps at 60 and applies it, so the frame counts below are sixtieths of a second again.
    tap(FlxKey::LEFT);

    // Note Delay: one step at the press, nothing more until 0.5 s, then a step per frame, two after 1.5 s.
    ASSERT_TRUE(pressUntil(FlxKey::DOWN, [] { return prefRow() == "Note Delay"; }));
    ASSERT_EQ(PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)],
              "Note Delay");
    // The frame-rate presses have already played this sound, so the hold is measured as a
    // difference.
    int scrolls = plays("scrollMenu");
    std::vector<int> values;
    keyEvent(PlatformEvent::Type::KeyDown, FlxKey::RIGHT);
    // values[f] is the delay after f + 1 frames of holding; 130 frames are a little over two
    // seconds.
    for (int f = 0; f < 130; ++f) {
        frames();
        values.push_back(ClientPrefs::noteOffset);
    }
    release(FlxKey::RIGHT);
    EXPECT_EQ(values[0], 1);
    // Index 28 is 29 frames, about 0.48 s, just short of the half second.
    EXPECT_EQ(values[28], 1) << "nothing more before half a second";
    // The changes of speed fall near frames 30 and 90. The ranges 35 to 87 and 95 to 129 keep a
    // few frames away from both, so a frame more or less in the timer does not matter.
    for (int f = 35; f < 88; ++f)
        EXPECT_EQ(values[static_cast<size_t>(f)] - values[static_cast<size_t>(f) - 1], 1) << f;
    for (int f = 95; f < 130; ++f)
        EXPECT_EQ(values[static_cast<size_t>(f)] - values[static_cast<size_t>(f) - 1], 2) << f;
    EXPECT_EQ(plays("scrollMenu") - scrolls, 1) << "one sound per hold";
    EXPECT_EQ(page->grpTexts->members[1]->text, std::to_string(ClientPrefs::noteOffset) + "ms");

    // Held long enough it stops at 500; holding both keys lowers it.
    ClientPrefs::noteOffset = 495;
    // The press gives 496 and the run after half a second needs only a few frames to reach 500;
    // the rest of the 140 frames push against the limit.
    hold(FlxKey::RIGHT, 140);
    release(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    EXPECT_EQ(page->grpTexts->members[1]->text, "500ms");
    keyEvent(PlatformEvent::Type::KeyDown, FlxKey::LEFT);
    keyEvent(PlatformEvent::Type::KeyDown, FlxKey::RIGHT);
    frames();
    keyEvent(PlatformEvent::Type::KeyUp, FlxKey::LEFT);
    keyEvent(PlatformEvent::Type::KeyUp, FlxKey::RIGHT);
    frames();
    // The value started at the upper limit, where RIGHT winning, or the two keys cancelling out,
    // would leave 500. One frame with both held is one step, so 499 shows that LEFT was taken.
    EXPECT_EQ(ClientPrefs::noteOffset, 499);
    ClientPrefs::noteOffset = 2;
    // The press gives 1 and the repeats after frame 30 reach 0 with frames to spare, so the lower
    // limit is tried as well.
    hold(FlxKey::LEFT, 40);
    release(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    // SetUp does not reset this preference; the next test gets 0 even when the check above has
    // failed.
    ClientPrefs::noteOffset = 0;
}

TEST_F(Options, BackWithAcceptInTheSameFrameLeavesNoUnsavedToggle) {
    toOptions();
    auto page = openPage<PreferencesSubstate>(2);
    ASSERT_TRUE(page);
    // The page opens on the Low Quality checkbox, so an ACCEPT still handled after BACK would flip
    // it once the save was written, leaving memory and disk different.
    tapTogether({FlxKey::ESCAPE, FlxKey::ENTER});
    EXPECT_FALSE(FlxG::state->subState);
    EXPECT_EQ(ClientPrefs::lowQuality, onDisk("tembra").get("lowQuality").asBool())
        << "what is in force is what was saved";
    EXPECT_FALSE(ClientPrefs::lowQuality);
}

// The key-binding page

TEST_F(Options, KeyLabelsShowTheTableAndSelectionSkipsHeadingsAndBlanks) {
    toOptions();
    auto page = openPage<ControlsSubstate>(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(ControlsSubstate::curSelected, 1);
    // Twelve actions with two keys each. An action's first key has an even index and its second
    // the odd one after it, in the labels as in controlArray and the saved table.
    ASSERT_EQ(page->grpInputs.size(), 24u);
    struct Label {
        size_t index;
        std::string text;
    };
    for (const auto& [index, text] : std::vector<Label>{{0, "A"},
                                                        {1, "Left"},
                                                        {16, "R"},
                                                        {17, "---"},
                                                        {18, "Space"},
                                                        {19, "Enter"},
                                                        {20, "BckSpc"},
                                                        {21, "Escape"}})
        EXPECT_EQ(page->grpInputs[index]->text, text) << index;

    struct Move {
        int key, row;
    };
    ControlsSubstate::curSelected = 1;
    // UP from row 1 wraps to the last row, 17. Rows 5 and 6 hold no action, so DOWN from 4 lands
    // on 7 and UP from 7 on 4.
    for (auto [key, row] : std::vector<Move>{{FlxKey::UP, 17},
                                             {FlxKey::DOWN, 1},
                                             {FlxKey::DOWN, 2},
                                             {FlxKey::DOWN, 3},
                                             {FlxKey::DOWN, 4},
                                             {FlxKey::DOWN, 7},
                                             {FlxKey::UP, 4}}) {
        tap(key);
        EXPECT_EQ(ControlsSubstate::curSelected, row);
    }
    // LEFT or RIGHT moves the highlight to the other key of the row.
    auto& first = page->grpInputs[6];
    // The moves ended on row 4, the fourth action, whose keys are labels 6 and 7: 2 * (4 - 1), and
    // one more for the second.
    auto& second = page->grpInputs[7];
    EXPECT_DOUBLE_EQ(first->alpha, 1);
    EXPECT_DOUBLE_EQ(second->alpha, 0.6);
    tap(FlxKey::RIGHT);
    EXPECT_TRUE(ControlsSubstate::curAlt);
    EXPECT_DOUBLE_EQ(first->alpha, 0.6);
    EXPECT_DOUBLE_EQ(second->alpha, 1);
    EXPECT_EQ(page->getSelectedKey(), 7);
}

TEST_F(Options, RebindingTakesAnyKeyClearsTheSameActionsDuplicateAndTimesOut) {
    toOptions();
    auto page = openPage<ControlsSubstate>(1);
    ASSERT_TRUE(page);
    std::vector<std::string> lines;
    traceInto(lines);

    // Note-left, first key, becomes the key that is already its second: the second gives way.
    tap(FlxKey::ENTER);
    // While a key is awaited, rebindingKey holds the index of the label being changed, here 0, and
    // that label is hidden; -1 means that nothing is awaited.
    EXPECT_EQ(page->rebindingKey, 0);
    EXPECT_FALSE(page->grpInputs[0]->visible);
    tap(FlxKey::LEFT);
    EXPECT_EQ(page->rebindingKey, -1);
    EXPECT_EQ(page->controlArray[0], FlxKey::LEFT);
    EXPECT_EQ(page->controlArray[1], FlxKey::NONE);
    EXPECT_EQ(page->grpInputs[1]->text, "---");
    bool traced = false;
    for (auto& l : lines)
        traced = traced || l.find("Rebinded key with ID: 0, Opposite is: 1") != std::string::npos;
    EXPECT_TRUE(traced);

    // Keys that are actions elsewhere are taken as keys while waiting; nothing else happens.
    struct Bind {
        int row, key;
        size_t index;
    };
    // Rows 5 and 6 take no labels, so from row 7 on the first key's index is 2 * (row - 3): row 7
    // gives 8, row 10 gives 14. These keys would otherwise leave the page or confirm, so a press
    // handled twice would show.
    for (auto [row, key, index] : std::vector<Bind>{{7, FlxKey::ESCAPE, 8},
                                                    {8, FlxKey::ENTER, 10},
                                                    {9, FlxKey::BACKSPACE, 12},
                                                    {10, FlxKey::SPACE, 14}}) {
        // The new keys sit in the page's own table until BACK, so DOWN and ENTER still drive the
        // page although ENTER has meanwhile been given to another action.
        ASSERT_TRUE(pressUntil(FlxKey::DOWN, [&] { return ControlsSubstate::curSelected == row; }));
        tap(FlxKey::ENTER);
        tap(key);
        EXPECT_EQ(page->controlArray[index], key) << row;
        EXPECT_TRUE(FlxG::state->subState == page) << "the page stays open";
    }
    // Another action may share a key: only the same action's other key is cleared.
    EXPECT_EQ(page->controlArray[0], FlxKey::LEFT);
    EXPECT_EQ(page->controlArray[9], FlxKey::LEFT);

    // No key for five seconds: the wait ends unchanged with the label shown again.
    auto before = page->controlArray;
    int scrolls = plays("scrollMenu");
    tap(FlxKey::ENTER);
    int waiting = page->rebindingKey;
    ASSERT_GE(waiting, 0);
    // The two waits bracket the limit: after 4.9 s the page still waits, after 5.1 s it has given
    // up.
    seconds(4.9);
    EXPECT_EQ(page->rebindingKey, waiting);
    seconds(0.2);
    EXPECT_EQ(page->rebindingKey, -1);
    EXPECT_TRUE(page->grpInputs[static_cast<size_t>(waiting)]->visible);
    EXPECT_EQ(page->controlArray, before);
    EXPECT_EQ(plays("scrollMenu") - scrolls, 2) << "the start and the end of the wait";
    // A key pressed just before the time runs out is still taken.
    tap(FlxKey::ENTER);
    // Leaves 0.05 s, three frames at 60 a second, for the key to arrive in time.
    seconds(4.95);
    tap(FlxKey::K);
    EXPECT_EQ(page->controlArray[static_cast<size_t>(waiting)], FlxKey::K);
}

TEST_F(Options, BackAppliesThePageTableAtOnceAndResettingRestoresTheDefaults) {
    auto options = toOptions();
    auto page = openPage<ControlsSubstate>(1);
    ASSERT_TRUE(page);
    // Menu down (row 8), first key: J.
    ASSERT_TRUE(pressUntil(FlxKey::DOWN, [] { return ControlsSubstate::curSelected == 8; }));
    tap(FlxKey::ENTER);
    tap(FlxKey::J);
    EXPECT_EQ(ClientPrefs::lastControls[10], FlxKey::S) << "nothing is applied before BACK";
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(ClientPrefs::lastControls[10], FlxKey::J);
    EXPECT_EQ(onDisk("controls").get("customControls")[10].asInt(), FlxKey::J);
    // The options menu itself now moves with J, and S no longer moves it.
    OptionsState::curSelected = 0;
    // The cursor was set from outside, so the menu is told to refresh; a change of zero keeps it
    // on row 0.
    options->changeSelection(0);
    tap(FlxKey::J);
    EXPECT_EQ(OptionsState::curSelected, 1);
    tap(FlxKey::S);
    EXPECT_EQ(OptionsState::curSelected, 1);

    page = openPage<ControlsSubstate>(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(ControlsSubstate::curSelected, 8) << "the row of the last visit";
    // Row 17 is the reset: ACCEPT there fills the page's table with the defaults instead of
    // waiting for a key.
    ASSERT_TRUE(pressUntil(FlxKey::DOWN, [] { return ControlsSubstate::curSelected == 17; }));
    tap(FlxKey::ENTER);
    EXPECT_EQ(page->controlArray, ClientPrefs::defaultKeys);
    EXPECT_EQ(page->grpInputs[10]->text, "S");
    EXPECT_EQ(ClientPrefs::lastControls[10], FlxKey::J) << "reset shows at once, applies on BACK";
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(ClientPrefs::lastControls, ClientPrefs::defaultKeys);
    // The slot holds Dynamic values, so they are read one by one into a plain vector that can be
    // compared with the default table as a whole.
    std::vector<int> saved;
    for (size_t i = 0; i < 24; ++i)
        saved.push_back(onDisk("controls").get("customControls")[i].asInt());
    EXPECT_EQ(saved, ClientPrefs::defaultKeys);
}

// The note-colour page

TEST_F(Options, NoteValuesStepClampRoundAndReachTheColourShiftAtOnce) {
    toOptions();
    auto page = openPage<NotesSubstate>(0);
    ASSERT_TRUE(page);
    auto& hsv = ClientPrefs::arrowHSV;

    // Lanes and values wrap both ways.
    struct Move {
        int key, lane, type;
    };
    // Four lanes (0 to 3) and three values (0 hue, 1 saturation, 2 brightness), wrapping
    // separately: UP from lane 0 gives 3, LEFT from value 0 gives 2.
    for (auto [key, lane, type] : std::vector<Move>{{FlxKey::UP, 3, 0},
                                                    {FlxKey::DOWN, 0, 0},
                                                    {FlxKey::LEFT, 0, 2},
                                                    {FlxKey::RIGHT, 0, 0},
                                                    {FlxKey::RIGHT, 0, 1}}) {
        tap(key);
        EXPECT_EQ(NotesSubstate::curSelected, lane);
        EXPECT_EQ(NotesSubstate::typeSelected, type);
    }
    tap(FlxKey::LEFT); // back to hue

    // Steps at the limits, and the half-up rounding of the value being edited.
    struct Edit {
        int type, start;
        double change;
        int stored;
    };
    // Hue runs from -180 to 180, the other two from -100 to 100. A half goes upwards, also below
    // zero: 10.5 is stored as 11 and -0.5 as 0, while -0.6 becomes -1.
    for (auto [type, start, change, stored] : std::vector<Edit>{{0, 180, 1, 180},
                                                                {0, -180, -1, -180},
                                                                {1, -100, -1, -100},
                                                                {2, 100, 1, 100},
                                                                {0, 0, 0.4, 0},
                                                                {0, 0, -0.5, 0},
                                                                {0, 0, -0.6, -1},
                                                                {1, 10, 0.5, 11}}) {
        NotesSubstate::typeSelected = type;
        hsv[0][static_cast<size_t>(type)] = start;
        // Must follow the direct write to the array: with a change of zero the selection stays,
        // and updateValue then starts from this case's number and not from the last one's.
        page->changeType(0);
        page->updateValue(change);
        EXPECT_EQ(hsv[0][static_cast<size_t>(type)], stored) << type << " " << start << " " << change;
        EXPECT_EQ(page->grpNumbers->members[static_cast<size_t>(type)]->text, std::to_string(stored));
        // The shift keeps fractions: hue of a full turn, so 180 is 0.5, the others of 100. They
        // are scaled back here to compare with the stored whole number.
        double shift = type == 0   ? page->shaderArray[0]->hue() * 360
                       : type == 1 ? page->shaderArray[0]->saturation() * 100
                                   : page->shaderArray[0]->brightness() * 100;
        EXPECT_NEAR(shift, stored, 1e-9);
    }
    NotesSubstate::typeSelected = 0;
    hsv[0] = {0, 0, 0};
    page->changeType(0);

    // Editing: a press steps by one, then held past half a second the value runs at 90 a second.
    tap(FlxKey::ENTER);
    ASSERT_TRUE(page->changingNote);
    EXPECT_DOUBLE_EQ(page->grpNotes->members[1]->alpha, 0);
    int scrolls = plays("scrollMenu");
    hold(FlxKey::RIGHT, 1);
    EXPECT_EQ(hsv[0][0], 1);
    // Makes 30 frames with the one above, exactly half a second, and the run must not have begun
    // yet.
    frames(29);
    EXPECT_EQ(hsv[0][0], 1);
    frames(60);
    // 90 frames held, of which about 59 run: 1 + 88.5 = 89.5. At 60 frames a second a step is 1.5,
    // so the page has to carry the fraction from frame to frame; adding to the rounded value would
    // gain 2 each time and end near 119, outside the tolerance.
    EXPECT_NEAR(hsv[0][0], 1 + 90 * (90 - 31) / 60.0, 3);
    release(FlxKey::RIGHT);
    EXPECT_EQ(plays("scrollMenu") - scrolls, 2) << "the press and the release after the hold";
    EXPECT_NEAR(page->shaderArray[0]->hue(), hsv[0][0] / 360.0, 1e-9);

    // RESET while editing clears the edited value; while browsing the whole lane.
    hsv[0][1] = 40;
    tap(FlxKey::R);
    // Hue is the value being edited, so it alone is cleared; the 40 written into saturation must
    // survive.
    EXPECT_EQ(hsv[0][0], 0);
    EXPECT_EQ(hsv[0][1], 40);
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(page->changingNote);
    EXPECT_TRUE(FlxG::state->subState == page) << "BACK while editing keeps the page";
    hsv[0][2] = -30;
    tap(FlxKey::R);
    EXPECT_EQ(hsv[0], (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(page->shaderArray[0]->saturation(), 0);

    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    tap(FlxKey::LEFT);
    tap(FlxKey::ENTER);
    // The second ACCEPT ends the edit and keeps the -1. The ESCAPE below therefore closes the
    // page, where during an edit it would only have ended the edit.
    EXPECT_FALSE(page->changingNote);
    EXPECT_EQ(hsv[1][0], -1);
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(FlxG::state->subState);
    EXPECT_EQ(onDisk("tembra").get("arrowHSV")[1][0].asInt(), -1);
}

// Failure to write

TEST_F(Options, ASaveSlotThatCannotBeWrittenIsTracedAndTheRunningValuesStay) {
    auto options = toOptions();
    auto page = openPage<PreferencesSubstate>(2);
    ASSERT_TRUE(page);
    std::filesystem::path folder = saveHome / "kettlebloom99" / "MorrikEngine" / "kettlebloom99";
    // Read before anything is broken, as the reference for showing that one slot's failure does
    // not reach the other.
    Dynamic controlsBefore = onDisk("controls");
    ASSERT_TRUE(controlsBefore.isRecord());
    // Something in the way of the main slot's file: its write fails.
    std::filesystem::remove(folder / "tembra.json");
    // A folder now stands at the file's path, and its entry keeps it from being removed as an
    // empty one could be, so a file can neither be opened there nor renamed over it.
    std::filesystem::create_directories(folder / "tembra.json" / "in-the-way");
    std::vector<std::string> lines;
    traceInto(lines);
    tap(FlxKey::ENTER); // Low Quality on
    tap(FlxKey::ESCAPE);
    EXPECT_FALSE(options->subState);
    EXPECT_TRUE(ClientPrefs::lowQuality) << "the running value stays";
    bool traced = false;
    for (auto& l : lines)
        traced = traced || l.find("cannot write the save file") != std::string::npos;
    EXPECT_TRUE(traced);
    EXPECT_EQ(Json::stringify(onDisk("controls")), Json::stringify(controlsBefore))
        << "the other slot is intact";
    // The game goes on, and the next close writes what is in force.
    std::filesystem::remove_all(folder / "tembra.json");
    // The menu still answers: this wraps from row 2 to row 0, and openPage then has to walk back
    // down to Preferences.
    tap(FlxKey::DOWN);
    openPage<PreferencesSubstate>(2);
    tap(FlxKey::ESCAPE);
    // Nothing was toggled on this visit, so the true on disk is the value kept in memory since the
    // failed save.
    EXPECT_TRUE(onDisk("tembra").get("lowQuality").asBool());
}

} // namespace
