/*
 * Sets up a small running game around a script: it registers two test classes for reflection,
 * collects trace lines and alerts in vectors, swaps in a song record and makes a screen with three
 * notes the current state. A test loads a script file by name and then steps the global timer and
 * tween managers by hand, so results do not depend on the clock. The managers, sinks, song and
 * stop and continue values are shared by the whole process, so teardown has to restore them or one
 * test would affect the next.
 */
#pragma once
// A script host on a small gameplay screen: a player sprite, a group of notes, event entries, a few plain
// fields, with the trace and the alert captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Conductor.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Trace.h"
#include "scripting/TembraLua.h"

class ScriptNote : public FlxSprite {
public:
    const char* className() const override { return "ScriptNote"; }
    double strumTime = 0;
    int noteData = 0;
};

class ScriptScreen : public PlayState {
public:
    const char* className() const override { return "ScriptScreen"; }
    double health = 1;
    int songScore = 0;
    std::shared_ptr<FlxSprite> boyfriend = std::make_shared<FlxSprite>(770, 100);
    std::shared_ptr<FlxTypedGroup<ScriptNote>> notes = std::make_shared<FlxTypedGroup<ScriptNote>>();
    Dynamic eventNotes = Dynamic::array({Dynamic::array({2000, -1, "Hey!", "", ""}),
                                         Dynamic::array({4000, -1, "Add Camera Zoom", "0.1", "0.05"})});
    std::vector<double> lanes{0, 1, 2, 3};
    Dynamic stash;
    std::string curSong = "test";
    std::shared_ptr<FlxCamera> camGame = std::make_shared<FlxCamera>();
};

// A field added to either class needs a line here too, since C++ keeps no member names at run
// time. The setup calls this before each test, so the registrations are repeated within one
// process.
inline void reflectScriptScreen() {
    REFLECT_CLASS(ScriptNote, "ScriptNote", FlxSprite)
        .field("strumTime", &ScriptNote::strumTime)
        .field("noteData", &ScriptNote::noteData);
    REFLECT_CLASS(ScriptScreen, "ScriptScreen", PlayState)
        .field("health", &ScriptScreen::health)
        .field("songScore", &ScriptScreen::songScore)
        .field("boyfriend", &ScriptScreen::boyfriend)
        .field("notes", &ScriptScreen::notes)
        .field("eventNotes", &ScriptScreen::eventNotes)
        .field("lanes", &ScriptScreen::lanes)
        .field("stash", &ScriptScreen::stash)
        .field("curSong", &ScriptScreen::curSong)
        .field("camGame", &ScriptScreen::camGame);
}

// The macro must expand to a string, the root of the fixture folder.
inline std::string scriptFixture(const std::string& name) {
    return std::string(MORRIK_TEST_FIXTURES) + "/scripting/" + name;
}

class ScriptFixture : public ::testing::Test {
protected:
    std::shared_ptr<ScriptScreen> screen;
    std::vector<std::string> traces;
    std::vector<std::pair<std::string, std::string>> alerts; // message, title

    void SetUp() override {
        reflectScriptScreen();
        // Both sinks capture this fixture, so they must be removed before it is destroyed.
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        Application::current().setAlertSink([this](const std::string& message, const std::string& title) {
            alerts.emplace_back(message, title);
        });
        savedSong = PlayState::SONG;
        PlayState::SONG = Dynamic::record({{"song", "Test"}, {"bpm", 150}, {"speed", 2.5}});
        screen = std::make_shared<ScriptScreen>();
        // The notes get strum times 1000, 2000 and 3000 with note data 1, 2 and 3.
        for (int i = 0; i < 3; ++i) {
            auto note = std::make_shared<ScriptNote>();
            note->strumTime = 1000.0 * (i + 1);
            note->noteData = i + 1;
            screen->notes->add(note);
        }
        FlxG::state = screen;
    }

    void TearDown() override {
        // Anything left running here would be advanced by the next test's frames.
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        FlxG::state = nullptr;
        PlayState::SONG = savedSong;
        ScriptHost::Function_Stop = 1;
        ScriptHost::Function_Continue = 0;
        Application::current().setAlertSink(nullptr);
        setTraceSink(nullptr);
    }

    std::shared_ptr<TembraLua> load(const std::string& fixture) {
        return TembraLua::create(scriptFixture(fixture));
    }

    // Runs the tween and timer managers for `seconds` in frames of `step`.
    static void run(double seconds, double step = 1.0 / 60) {
        // The small tolerance absorbs rounding in the summed time: 3.0 / 60 gives three frames,
        // not a fourth when the sum falls just short. A duration that is no multiple of the step
        // is rounded up to a whole frame.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // Timers go first, so when both end in one frame the timer reports before the tween.
            FlxTimer::globalManager.update(step);
            FlxTween::globalManager.update(step);
        }
    }

    bool traced(const std::string& part) const {
        for (auto& line : traces)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    Dynamic savedSong;
};
