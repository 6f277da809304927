// The chart editor as a player uses it: opened with SEVEN from a running song, notes placed, selected,
// lengthened and deleted with the mouse and keys, the song played, paused and scrolled, the chart saved
// through the dialog, and ENTER back to a song that judges the new notes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameplayHarness.h"
#include "ScreenText.h"
#include "editors/ChartingState.h"
#include "gameplay/Note.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/MouseManager.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/ui/FileSaveDialog.h"
#include "platform/util/FileSystem.h"
#include "sprites/HealthIcon.h"

namespace {

class ChartEditorScreen : public GameplayHarness {
protected:
    std::shared_ptr<ChartingState> ed;
    std::filesystem::path outDir;

    void SetUp() override {
        GameplayHarness::SetUp();
        if (IsSkipped()) return;
        FlxSave::clearCache();
        FlxG::save = FlxSave();
        ChartingState::curSection = 0;
        ChartingState::lastSong = "";
        if (FlxG::sound.music) FlxG::sound.music->destroy();
        FlxG::sound.music = nullptr;
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
        outDir = saveHome / "charts";
        std::filesystem::create_directories(outDir);
    }
    void TearDown() override {
        for (int k : {FlxKey::SEVEN, FlxKey::ENTER, FlxKey::SHIFT, FlxKey::CONTROL, FlxKey::W, FlxKey::S,
                      FlxKey::SPACE, FlxKey::E, FlxKey::Q, FlxKey::Z, FlxKey::X, FlxKey::TAB, FlxKey::RIGHT,
                      FlxKey::LEFT, FlxKey::R})
            FlxG::keys.releaseKey(k);
        FlxG::mouse.releaseButton(MouseManager::LEFT);
        ed.reset();
        ChartingState::curSection = 0;
        ChartingState::lastSong = "";
        GameplayHarness::TearDown();
    }

    RecordingBackend& audio() { return static_cast<RecordingBackend&>(FlxG::sound.backend()); }
    int plays(const std::string& id) { return audio().count(RecordingBackend::Event::Kind::Play, id); }
    std::string screenName() const { return FlxG::state ? FlxG::state->className() : ""; }
    bool untilNew(const std::string& name, const std::shared_ptr<FlxState>& old, double limit = 6) {
        for (int i = 0; i < limit * 60 && (screenName() != name || FlxG::state == old); ++i)
            frames(1);
        return screenName() == name && FlxG::state != old;
    }

    // A running song, then SEVEN, then the editor once its fade has cleared.
    void openEditor(const Dynamic& chart) {
        PlayState::SONG = chart;
        Paths::setCurrentLevel("tutorial");
        enter(chart);
        runUntil(500);
        auto old = FlxG::state;
        press({FlxKey::SEVEN});
        ASSERT_TRUE(untilNew("ChartingState", old));
        ed = std::dynamic_pointer_cast<ChartingState>(FlxG::state);
        frames(60); // the fade-in
    }
    void openOnTutorial() { openEditor(Song::loadFromJson("tutorial", "tutorial")); }

    // The pointer over a world point of the editor (its camera follows the strum line).
    void hover(double worldX, double worldY) {
        auto& cam = FlxG::camera;
        FlxG::mouse.moveTo(worldX - cam->scroll.x, worldY - cam->scroll.y);
        frames(1);
    }
    // Hovers first, as a hand does, so the cell marker is on the cell when the button goes down.
    void clickAt(double worldX, double worldY, bool control = false) {
        hover(worldX, worldY);
        if (control) FlxG::keys.pressKey(FlxKey::CONTROL);
        FlxG::mouse.pressButton(MouseManager::LEFT);
        frames(1);
        FlxG::mouse.releaseButton(MouseManager::LEFT);
        if (control) FlxG::keys.releaseKey(FlxKey::CONTROL);
        frames(1);
    }
    // The middle of a grid cell: lane -1 is the event column, 0-7 the note lanes; row in steps.
    static double cellX(int lane) { return (lane + 1) * ChartingState::GRID_SIZE + 20; }
    double cellY(int row) const { return ed->gridBG->y + row * ChartingState::GRID_SIZE * ed->curZoom + 20; }

    size_t sectionCount() const { return ed->_song.get("notes").size(); }
    Dynamic entriesOf(int section) const { return ed->sectionAt(section).get("sectionNotes"); }
    // The entry of the current section at that lane and time, or null.
    Dynamic entryAt(double time, int lane) const {
        Dynamic list = entriesOf(ChartingState::curSection);
        for (size_t i = 0; i < list.size(); ++i)
            if (std::fabs(list.at(i).at(0).asFloat() - time) < 0.01 && list.at(i).at(1).asInt() == lane)
                return list.at(i);
        return nullptr;
    }
    // A short chart of the tutorial's audio: empty sections, all the player's.
    static Dynamic emptyChart(int sections, const char* name = "tutorial") {
        std::vector<std::pair<bool, std::vector<Dynamic>>> list(static_cast<size_t>(sections), {true, {}});
        return chart(name, 100, 1, list);
    }
};

} // namespace

TEST_F(ChartEditorScreen, SevenOpensTheEditorOnTheRunningChartAndAddsOneSection) {
    Dynamic tutorial = Song::loadFromJson("tutorial", "tutorial");
    const size_t before = tutorial.get("notes").size();
    openOnTutorial();
    ASSERT_TRUE(ed);
    // The very record gameplay played, one empty section longer.
    EXPECT_EQ(ed->_song.recordPtr(), PlayState::SONG.recordPtr());
    EXPECT_EQ(sectionCount(), before + 1);
    EXPECT_EQ(entriesOf(static_cast<int>(before)).size(), 0u);
    EXPECT_EQ(ChartingState::lastSong, "tutorial");
    EXPECT_EQ(ChartingState::curSection, 0);
    // The song is loaded paused at the section's start; the grid shows the section's notes.
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_GT(FlxG::sound.music->length(), 0);
    EXPECT_EQ(FlxG::sound.music->assetId(), Paths::inst("tutorial"));
    EXPECT_EQ(ed->vocals->assetId(), Paths::voices("tutorial"));
    EXPECT_EQ(static_cast<size_t>(ed->curRenderedNotes->countLiving()), entriesOf(0).size());
    EXPECT_TRUE(FlxG::mouse.visible);
    EXPECT_EQ(ed->UI_box->selected_tab_id(), "Song");
    EXPECT_EQ(ed->zoomTxt->text, "Zoom: 1x");
    EXPECT_NE(ed->bpmTxt->text.find("Section: 0"), std::string::npos);
}

TEST_F(ChartEditorScreen, ASecondVisitOnTheSameSongKeepsTheSectionAnotherSongStartsAtZero) {
    openOnTutorial();
    press({FlxKey::RIGHT});
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 2);
    const size_t sections = sectionCount();

    // Back to play and in again: the same song reopens at section 2, one more section appended.
    auto old = FlxG::state;
    press({FlxKey::ENTER});
    ASSERT_TRUE(untilNew("PlayState", old));
    runUntil(500);
    old = FlxG::state;
    press({FlxKey::SEVEN});
    ASSERT_TRUE(untilNew("ChartingState", old));
    ed = std::dynamic_pointer_cast<ChartingState>(FlxG::state);
    frames(2);
    EXPECT_EQ(ChartingState::curSection, 2);
    EXPECT_EQ(sectionCount(), sections + 1);

    // A stored section beyond the chart is clamped to its last one before the new section is appended.
    ed.reset();
    main->game.reset();
    main.reset();
    ChartingState::curSection = 500;
    auto other = std::make_shared<ChartingState>();
    PlayState::SONG = emptyChart(3);
    boot([other] { return other; });
    frames(2);
    EXPECT_EQ(ChartingState::curSection, 2);
    EXPECT_EQ(other->_song.get("notes").size(), 4u);

    // Another song starts at section 0.
    main->game.reset();
    main.reset();
    auto third = std::make_shared<ChartingState>();
    PlayState::SONG = emptyChart(3, "third");
    boot([third] { return third; });
    frames(2);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(ChartingState::lastSong, "third");
}

TEST_F(ChartEditorScreen, TheMousePlacesSelectsAndDeletesNotesAndTheKeysLengthenThem) {
    openEditor(emptyChart(4));
    ASSERT_TRUE(ed && ed->gridBG);
    const double step = Conductor::stepCrochet;

    // Hovering marks the cell; a click places a note there and selects it.
    hover(cellX(2), cellY(4));
    EXPECT_EQ(ed->dummyArrow->x, 3 * ChartingState::GRID_SIZE);
    EXPECT_DOUBLE_EQ(ed->dummyArrow->y, ed->gridBG->y + 4 * ChartingState::GRID_SIZE);
    clickAt(cellX(2), cellY(4));
    Dynamic placed = entryAt(4 * step, 2);
    ASSERT_TRUE(placed.isArray());
    EXPECT_EQ(ed->curSelectedNote.arrayPtr(), placed.arrayPtr());
    EXPECT_EQ(ed->curRenderedNotes->countLiving(), 1);
    EXPECT_TRUE(FlxG::save.data.get("autosave").isString());

    // E lengthens by a step, Q shortens.
    press({FlxKey::E});
    press({FlxKey::E});
    EXPECT_DOUBLE_EQ(placed.at(2).asFloat(), 2 * step);
    press({FlxKey::Q});
    EXPECT_DOUBLE_EQ(placed.at(2).asFloat(), step);
    EXPECT_EQ(ed->curRenderedSustains->countLiving(), 1);

    // CONTROL mirrors a new note on the other side; CONTROL on a note selects it.
    clickAt(cellX(0), cellY(8), true);
    ASSERT_TRUE(entryAt(8 * step, 0).isArray());
    ASSERT_TRUE(entryAt(8 * step, 4).isArray());
    clickAt(cellX(2), cellY(4), true);
    EXPECT_EQ(ed->curSelectedNote.arrayPtr(), placed.arrayPtr());
    EXPECT_EQ(entriesOf(0).size(), 3u);

    // A plain click on a note deletes it and drops the selection.
    clickAt(cellX(2), cellY(4));
    EXPECT_TRUE(entryAt(4 * step, 2).isNull());
    EXPECT_TRUE(ed->curSelectedNote.isNull());
    EXPECT_EQ(ed->curRenderedNotes->countLiving(), 2);
    // E and Q with nothing selected change nothing.
    press({FlxKey::E});
    EXPECT_DOUBLE_EQ(entryAt(8 * step, 0).at(2).asFloat(), 0);

    // An event in the event column; E does not lengthen it.
    clickAt(cellX(-1), cellY(12));
    Dynamic ev = entryAt(12 * step, -1);
    ASSERT_TRUE(ev.isArray());
    press({FlxKey::E});
    EXPECT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev.at(2).toString(), "");

    // Below the current section (the next one's preview) nothing is placed.
    const size_t count = entriesOf(0).size();
    clickAt(cellX(1), ed->gridBG->y + 16 * ChartingState::GRID_SIZE + 20);
    EXPECT_EQ(entriesOf(0).size(), count);
    EXPECT_EQ(entriesOf(1).size(), 0u);
}

TEST_F(ChartEditorScreen, PlayPauseScrollZoomTabsAndSections) {
    openOnTutorial();
    auto& music = FlxG::sound.music;

    // SPACE plays both tracks together and pauses them.
    press({FlxKey::SPACE});
    EXPECT_TRUE(music->playing());
    EXPECT_TRUE(ed->vocals->playing());
    const double t0 = Conductor::songPosition;
    frames(30);
    EXPECT_GT(Conductor::songPosition, t0 + 300);
    EXPECT_GT(ed->strumLine->y, ed->gridBG->y);
    press({FlxKey::SPACE});
    EXPECT_FALSE(music->playing());
    EXPECT_FALSE(ed->vocals->playing());

    // S scrolls forward, W back, SHIFT three times as fast; the voices follow.
    double t = music->time();
    FlxG::keys.pressKey(FlxKey::S);
    frames(10);
    FlxG::keys.releaseKey(FlxKey::S);
    frames(1);
    EXPECT_NEAR(music->time() - t, 700 * 10 / 60.0, 15);
    EXPECT_NEAR(ed->vocals->time(), music->time(), 1);
    t = music->time();
    FlxG::keys.pressKey(FlxKey::SHIFT);
    FlxG::keys.pressKey(FlxKey::W);
    frames(5);
    FlxG::keys.releaseKey(FlxKey::W);
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    frames(1);
    EXPECT_NEAR(t - music->time(), 2100 * 5 / 60.0, 40);
    // The wheel: up goes back.
    t = music->time();
    FlxG::mouse.scroll(1);
    frames(1);
    EXPECT_NEAR(t - music->time(), Conductor::stepCrochet * 0.4, 1);
    // Scrolling before the start stops at 0.
    FlxG::keys.pressKey(FlxKey::W);
    frames(60);
    FlxG::keys.releaseKey(FlxKey::W);
    frames(1);
    EXPECT_EQ(music->time(), 0);

    // Sections: RIGHT moves the music to the next one, SHIFT four at a time, LEFT from 0 wraps to the last.
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 1);
    EXPECT_NEAR(music->time(), ed->sectionStartTime(), 1);
    FlxG::keys.pressKey(FlxKey::SHIFT);
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 5);
    press({FlxKey::LEFT});
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    EXPECT_EQ(ChartingState::curSection, 1);
    press({FlxKey::LEFT});
    press({FlxKey::LEFT});
    EXPECT_EQ(ChartingState::curSection, static_cast<int>(sectionCount()) - 1);
    // R back to the section's start, SHIFT+R to the song's.
    FlxG::keys.pressKey(FlxKey::S);
    frames(5);
    FlxG::keys.releaseKey(FlxKey::S);
    press({FlxKey::R});
    EXPECT_NEAR(music->time(), ed->sectionStartTime(), 1);
    FlxG::keys.pressKey(FlxKey::SHIFT);
    press({FlxKey::R});
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(music->time(), 0);

    // Zoom in and out, stopping at both ends.
    const double gridHeight = ed->gridBG->height;
    for (int i = 0; i < 5; ++i)
        press({FlxKey::X});
    EXPECT_EQ(ed->zoomMult, 4);
    EXPECT_EQ(ed->zoomTxt->text, "Zoom: 8x");
    EXPECT_DOUBLE_EQ(ed->gridBG->height, gridHeight * 8);
    for (int i = 0; i < 6; ++i)
        press({FlxKey::Z});
    EXPECT_EQ(ed->zoomMult, 0);
    EXPECT_EQ(ed->zoomTxt->text, "Zoom: 0.5x");

    // TAB cycles the first three tabs; SHIFT+TAB goes back and wraps to "Note".
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        press({FlxKey::TAB});
        seen.push_back(ed->UI_box->selected_tab_id());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Charting", "Events", "Note", "Charting"}));
    FlxG::keys.pressKey(FlxKey::SHIFT);
    press({FlxKey::TAB});
    FlxG::keys.releaseKey(FlxKey::SHIFT);
    EXPECT_EQ(ed->UI_box->selected_tab_id(), "Note");
}

TEST_F(ChartEditorScreen, PlaybackTurnsSectionsPlaysHitSoundsAndAppendsAtTheEnd) {
    // Two sections: notes on both sides in lane 1 at the same time, and two player notes together.
    const double beat = 60000.0 / 100, section = beat * 4;
    Dynamic c = emptyChart(2);
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat, 1, 0, 0}));
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat, 5, 0, 0}));
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat * 2, 2, 0, 0}));
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat * 2, 3, 0, 0}));
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat * 2, 2, 0, 0}));
    c.get("notes").at(0).get("sectionNotes").push(Dynamic::array({beat * 3, -1, "Hey!", "", ""}));
    openEditor(c);
    ASSERT_TRUE(ed->playSoundBf && ed->playSoundDad && ed->metronome);
    ed->playSoundBf->checked = true;
    ed->playSoundDad->checked = true;
    const std::string lane2 = Paths::sound("Charting_2"), lane3 = Paths::sound("Charting_3"),
                      lane4 = Paths::sound("Charting_4"), tick = Paths::sound("Metronome_Tick");
    press({FlxKey::SPACE});
    runUntil(beat + 50);
    // One sound for lane 1 although both sides cross together.
    EXPECT_EQ(plays(lane2), 1);
    runUntil(beat * 2 + 50);
    EXPECT_EQ(plays(lane3), 1); // two notes in lane 2 crossed together, one sound
    EXPECT_EQ(plays(lane4), 1);
    EXPECT_EQ(plays(tick), 0); // the metronome is off
    // Crossed notes are dimmed; the ones ahead are not.
    int dim = 0;
    for (auto& n : ed->curRenderedNotes->members)
        if (n && n->alpha < 0.5) ++dim;
    EXPECT_EQ(dim, 5);

    // Into the next section at its first bar, and past the chart's end a new one is appended.
    ed->metronome->checked = true;
    const int ticksBefore = plays(tick);
    runUntil(section + beat);
    EXPECT_EQ(ChartingState::curSection, 1);
    EXPECT_GE(plays(tick) - ticksBefore, 2);
    const size_t sections = sectionCount();
    ASSERT_EQ(sections, 3u); // the two of the chart and the one the editor appends
    runUntil(section * 3 + beat);
    EXPECT_EQ(ChartingState::curSection, 3);
    EXPECT_EQ(sectionCount(), sections + 1);
    EXPECT_EQ(entriesOf(3).size(), 0u);
}

TEST_F(ChartEditorScreen, TheEndOfTheInstrumentalReturnsToTheStartPaused) {
    openOnTutorial();
    press({FlxKey::SPACE});
    press({FlxKey::RIGHT}); // music moved and paused there
    press({FlxKey::SPACE});
    frames(2);
    audio().finish(FlxG::sound.music->assetId());
    frames(2);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_EQ(FlxG::sound.music->time(), 0);
    EXPECT_EQ(ed->vocals->time(), 0);
    EXPECT_EQ(ChartingState::curSection, 0);
    // It still plays again afterwards.
    press({FlxKey::SPACE});
    frames(10);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_GT(Conductor::songPosition, 0);
}

TEST_F(ChartEditorScreen, WithNoInstrumentalEverySectionCanBeReachedAndEdited) {
    // A new song being charted: its audio is not there yet.
    PlayState::SONG = emptyChart(8, "Not-Recorded-Yet");
    auto e = std::make_shared<ChartingState>();
    ed = e;
    boot([e] { return e; });
    frames(60);
    ASSERT_EQ(FlxG::sound.music->length(), 0);
    for (int i = 0; i < 5; ++i)
        press({FlxKey::RIGHT});
    frames(30);
    ASSERT_EQ(ChartingState::curSection, 5);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, ed->sectionStartTime());
    clickAt(cellX(2), cellY(4));
    EXPECT_TRUE(entryAt(ed->sectionStartTime() + 4 * Conductor::stepCrochet, 2).isArray());
    EXPECT_EQ(entriesOf(5).size(), 1u);
    // Playing the silent song stays in the section; the keys still step back.
    press({FlxKey::SPACE});
    frames(30);
    press({FlxKey::SPACE});
    EXPECT_EQ(ChartingState::curSection, 5);
    press({FlxKey::LEFT});
    frames(10);
    EXPECT_EQ(ChartingState::curSection, 4);
    EXPECT_EQ(ed->curRenderedNotes->countLiving(), 0);
    EXPECT_EQ(ed->nextRenderedNotes->countLiving(), 1) << "the next section shows the note";
}

TEST_F(ChartEditorScreen, FailedLoadsSaySoOnScreenAndFade) {
    openEditor(emptyChart(2, "tutorial"));
    FlxG::save.data.set("autosave", "{\"song\": [cut short");
    ed->_song.set("song", "No-Chart-Here");
    struct Case {
        std::function<bool()> load;
        const char* says;
    };
    const Case cases[] = {
        {[&] { return ed->loadJson("No-Chart-Here"); }, "Cannot load the chart \"no-chart-here\""},
        {[&] { return ed->loadAutosave(); }, "autosave is damaged"},
        {[&] { return ed->loadEvents(); }, "no events file for \"no-chart-here\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_FALSE(c.load());
        frames(1);
        auto line = textShown(*ed, c.says);
        ASSERT_TRUE(line);
        // Beside the tab box and on screen wherever the grid has scrolled.
        EXPECT_EQ(line->scrollFactor.y, 0);
        EXPECT_GE(line->x, ed->UI_box->x + ed->UI_box->width);
        EXPECT_LE(line->x + line->width, FlxG::width);
        EXPECT_LE(line->y + line->height, ed->UI_box->y + ed->UI_box->height);
        EXPECT_EQ(screenName(), "ChartingState");
    }
    // Then gone.
    frames(6 * 60);
    EXPECT_FALSE(textShown(*ed, "events file"));
}

TEST_F(ChartEditorScreen, TypingInAFieldTurnsTheShortcutsAndVolumeKeysOffButNotTheMouse) {
    openEditor(emptyChart(4));
    auto field = std::make_shared<FlxUIInputText>(0, 0, 100, "");
    ed->blockPressWhileTypingOn.push_back(field);
    field->setHasFocus(true);
    frames(1);
    EXPECT_TRUE(FlxG::sound.muteKeys.empty());
    EXPECT_TRUE(FlxG::sound.volumeUpKeys.empty());
    EXPECT_TRUE(FlxG::sound.volumeDownKeys.empty());

    const double t = FlxG::sound.music->time();
    const int tab = ed->UI_box->selected_tab();
    for (int k : {FlxKey::W, FlxKey::S, FlxKey::SPACE, FlxKey::RIGHT, FlxKey::LEFT, FlxKey::Z, FlxKey::X,
                  FlxKey::TAB, FlxKey::R, FlxKey::D, FlxKey::A}) {
        // Typed keys may take the focus; keep it while they are pressed.
        field->setHasFocus(true);
        press({k});
    }
    field->setHasFocus(true);
    EXPECT_EQ(FlxG::sound.music->time(), t);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(ed->zoomMult, 1);
    EXPECT_EQ(ed->UI_box->selected_tab(), tab);

    // The mouse still edits.
    clickAt(cellX(1), cellY(2));
    field->setHasFocus(true);
    EXPECT_TRUE(entryAt(2 * Conductor::stepCrochet, 1).isArray());

    // ENTER only ends the typing; the next frame has the keys back.
    auto self = FlxG::state;
    press({FlxKey::ENTER});
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(FlxG::state, self);
    frames(30);
    EXPECT_EQ(screenName(), "ChartingState");
    EXPECT_FALSE(FlxG::sound.muteKeys.empty());
    EXPECT_FALSE(FlxG::sound.volumeUpKeys.empty());
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 1);
}

TEST_F(ChartEditorScreen, AnOpenDropDownTurnsTheShortcutsOffButNotTheVolumeKeys) {
    openEditor(emptyChart(4));
    auto list = std::make_shared<FlxUIDropDownMenuCustom>(
        0, 0, FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b"}, true));
    ed->add(list);
    ed->blockPressWhileScrolling.push_back(list);
    list->showList(true);
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_FALSE(FlxG::sound.muteKeys.empty());
    list->showList(false);
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 1);
}

TEST_F(ChartEditorScreen, TheChartIsSavedThroughTheDialogAndAFailedSaveLosesNothing) {
    openEditor(emptyChart(3));
    clickAt(cellX(0), cellY(4));
    clickAt(cellX(5), cellY(8));
    const std::string expected = ChartingState::chartFileText(ed->_song);

    // A folder that does not exist: the dialog says why and stays; the chart is untouched.
    ed->saveLevel();
    frames(1);
    auto dialog = ed->_file ? ed->_file->dialog() : nullptr;
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->pathField->text.find("tutorial.json"), std::string::npos);
    dialog->pathField->text = (outDir / "missing" / "tutorial.json").string();
    dialog->confirm();
    frames(2);
    EXPECT_EQ(dialog->stage(), FileSaveDialog::Stage::Failed);
    EXPECT_FALSE(dialog->message->text.empty());
    EXPECT_FALSE(std::filesystem::exists(outDir / "missing"));
    dialog->dismiss();
    frames(2);
    EXPECT_EQ(ChartingState::chartFileText(ed->_song), expected);
    EXPECT_EQ(screenName(), "ChartingState");
    EXPECT_FALSE(ed->_file);

    // Again into the temporary folder: the file holds the chart as the editor writes it.
    ed->saveLevel();
    frames(1);
    dialog = ed->_file->dialog();
    ASSERT_TRUE(dialog);
    dialog->pathField->text = (outDir / "tutorial.json").string();
    dialog->confirm();
    frames(3);
    std::ifstream in(outDir / "tutorial.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), expected);
    EXPECT_FALSE(ed->_file);
    Dynamic back = Song::parseJSONshit(text.str());
    EXPECT_EQ(back.get("notes").at(0).get("sectionNotes").size(), 2u);

    // The editor goes on: the keys work once the dialog is gone.
    press({FlxKey::RIGHT});
    EXPECT_EQ(ChartingState::curSection, 1);
}

TEST_F(ChartEditorScreen, EnterPlaysTheEditedChartAndJudgesTheNewNotes) {
    openEditor(emptyChart(4));
    // A player note in the second section, at its second beat, and an opponent note beside it.
    press({FlxKey::RIGHT});
    ASSERT_EQ(ChartingState::curSection, 1);
    clickAt(cellX(0), cellY(4));
    clickAt(cellX(6), cellY(8));
    const double at = ed->sectionStartTime() + 4 * Conductor::stepCrochet;
    ASSERT_TRUE(entryAt(at, 0).isArray());
    PlayState::storyWeek = 7;

    auto old = FlxG::state;
    press({FlxKey::ENTER});
    EXPECT_FALSE(FlxG::mouse.visible);
    EXPECT_FALSE(FlxG::sound.music->playing());
    ASSERT_TRUE(untilNew("PlayState", old));
    play = std::dynamic_pointer_cast<PlayState>(FlxG::state);
    ASSERT_TRUE(play);
    EXPECT_EQ(PlayState::storyWeek, 0); // the tutorial's week
    EXPECT_EQ(PlayState::SONG.recordPtr(), ed->_song.recordPtr());
    ed.reset();

    // The new notes are in play: the player's is judged when pressed on time.
    int players = 0, opponents = 0;
    for (auto& n : play->unspawnNotes) {
        if (std::fabs(n->strumTime - at) < 1 && n->mustPress && n->noteData == 0) ++players;
        if (n->strumTime > at && !n->mustPress && n->noteData == 2) ++opponents;
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(opponents, 1);
    runUntil(at);
    tap({0});
    EXPECT_EQ(play->songHits, 1);
    EXPECT_EQ(play->songMisses, 0);
}

TEST_F(ChartEditorScreen, BadInputKeepsTheEditorRunning) {
    // No chart at all: the fallback chart with one section.
    {
        PlayState::SONG = Dynamic();
        auto e = std::make_shared<ChartingState>();
        boot([e] { return e; });
        frames(2);
        EXPECT_EQ(e->_song.get("song").toString(), "Test");
        EXPECT_EQ(e->_song.get("notes").size(), 1u);
        EXPECT_EQ(ChartingState::curSection, 0);
        e->addNoteAt(100, 2, false);
        EXPECT_EQ(e->currentNotes().size(), 1u);
        main->game.reset();
        main.reset();
    }
    // A song with no audio, a character without a file, one outside the character folders and one whose
    // icon image does not exist: silent tracks, the default character's icon, the face icon.
    std::filesystem::create_directories("mods/characters");
    const std::string broken = "mods/characters/icon-missing-" + std::to_string(getpid()) + ".json";
    std::ofstream(broken) << "{\"healthicon\": \"no-such-icon-anywhere\"}";
    Dynamic c = emptyChart(2, "Nowhere");
    c.set("player1", "nobody-at-all");
    c.set("player2", "../../etc/passwd");
    PlayState::SONG = c;
    auto e = std::make_shared<ChartingState>();
    boot([e] { return e; });
    frames(60);
    ASSERT_EQ(screenName(), "ChartingState");
    EXPECT_EQ(e->vocals->length(), 0);
    EXPECT_EQ(FlxG::sound.music->length(), 0);
    ASSERT_TRUE(e->leftIcon && e->rightIcon);
    EXPECT_EQ(e->leftIcon->getCharacter(), ChartingState::loadHealthIconFromCharacter("bf"));
    EXPECT_EQ(e->rightIcon->getCharacter(), ChartingState::loadHealthIconFromCharacter("bf"));
    e->_song.set("player2", std::filesystem::path(broken).stem().string());
    e->updateHeads();
    std::filesystem::remove(broken);
    EXPECT_EQ(e->rightIcon->getCharacter(), "no-such-icon-anywhere");
    EXPECT_GT(e->rightIcon->numFrames(), 0);
    press({FlxKey::SPACE});
    FlxG::keys.pressKey(FlxKey::S);
    frames(10);
    FlxG::keys.releaseKey(FlxKey::S);
    press({FlxKey::RIGHT});
    EXPECT_EQ(screenName(), "ChartingState");
    e->addNoteAt(e->sectionStartTime(), 1, false);
    EXPECT_EQ(e->currentNotes().size(), 1u);
}
