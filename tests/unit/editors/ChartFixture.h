/*
 * Builds charts from short section lists and sets a ChartingState on them with the surrounding
 * global state reset. makeChart turns SectionSpec values into Dynamic records, SetUp starts from
 * four empty sections, and use() swaps in another chart and refreshes the grid. Tests then act
 * through ed and read the outcome with entries(), str() and tracedLine(). The current section,
 * clock, save and keyboard outlive a single test, so SetUp or TearDown has to set them anew.
 */
#pragma once
// A chart editor screen built without a window or a game: a chart made in code, the grid at zoom 1, the
// clock at 100 BPM (150 ms a step), and trace lines collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Conductor.h"
#include "core/GameState.h"
#include "editors/ChartingState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/KeyboardManager.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Trace.h"

// Tests fill this by position, so the field order matters. The section bpm stays 100 unless given,
// even in makeChart(120, ...).
struct SectionSpec {
    bool mustHit = true;
    std::vector<Dynamic> entries;
    int lengthInSteps = 16;
    bool changeBPM = false;
    double bpm = 100;
};

// Entry times are written as given and not checked against their section. At 100 BPM a 16-step
// section lasts 16 * 150 = 2400 ms, so entries for section 1 start at 2400.
inline Dynamic makeChart(double bpm, const std::vector<SectionSpec>& sections) {
    Dynamic notes = Dynamic::array();
    for (auto& s : sections) {
        Dynamic entries = Dynamic::array();
        for (auto& e : s.entries)
            entries.push(e);
        notes.push(Dynamic::record({{"lengthInSteps", s.lengthInSteps},
                                    {"altAnim", false},
                                    {"typeOfSection", 0},
                                    {"sectionNotes", entries},
                                    {"bpm", s.bpm},
                                    {"changeBPM", s.changeBPM},
                                    {"mustHitSection", s.mustHit}}));
    }
    return Dynamic::record({{"song", "Test-Song"},
                            {"notes", notes},
                            {"bpm", bpm},
                            {"needsVoices", true},
                            {"speed", 1.5},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"}});
}

struct ChartTest : ::testing::Test {
    std::shared_ptr<ChartingState> ed = std::make_shared<ChartingState>();
    std::vector<std::string> traced;

    void SetUp() override {
        Application::current().init(WindowConfig{}, true);
        FlxG::width = 1280;
        FlxG::height = 720;
        FlxG::cameras.reset();
        // An unbound slot: the autosave stays in memory and nothing reaches a real save folder.
        FlxG::save = FlxSave();
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        setTraceSink([this](const std::string& line) { traced.push_back(line); });
        ChartingState::curSection = 0;
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap.clear();
        ed->_song = makeChart(100, {{}, {}, {}, {}});
        ed->reloadGridLayer();
    }
    void TearDown() override {
        setTraceSink(nullptr);
        FlxG::save = FlxSave();
        ChartingState::curSection = 0;
        GameState::SONG = nullptr;
        // A test that stops at a failed ASSERT may leave Control held, which would carry into the
        // next test.
        for (int c : {FlxKey::CONTROL, FlxKey::SHIFT})
            FlxG::keys.releaseKey(c);
        FlxG::keys.update();
        FlxG::keys.update();
    }
    void use(const Dynamic& chart, int section = 0) {
        ed->_song = chart;
        ChartingState::curSection = section;
        ed->updateGrid();
    }
    bool tracedLine(const std::string& part) const {
        for (auto& l : traced)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Looked up afresh on each call, so it follows use() and later edits. The section must be a
    // record, not null.
    Dynamic entries(int section) const { return ed->_song.get("notes").at(section).get("sectionNotes"); }
    static void holdControl(bool down) {
        if (down)
            FlxG::keys.pressKey(FlxKey::CONTROL);
        else
            FlxG::keys.releaseKey(FlxKey::CONTROL);
        FlxG::keys.update();
    }
};

// [a, b, ...] as the string form prints it.
inline std::string str(const Dynamic& d) {
    return d.toString();
}
