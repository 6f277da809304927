#pragma once
// The gameplay screen on the asset pack: a chart from the pack, the screen entered as the first one, frames
// stepped at 60 per second, and lane keys pressed and released through the keyboard as a player would.
#include <memory>
#include <string>

#include "GameHarness.h"
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "gameplay/PlayState.h"
#include "platform/input/KeyboardManager.h"

class GameplayHarness : public GameHarness {
protected:
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        GameHarness::SetUp();
        if (IsSkipped()) return;
        reflectGameplay();
        PlayState::isStoryMode = false;
        PlayState::seenCutscene = false;
        PlayState::cpuControlled = false;
        PlayState::practiceMode = false;
        PlayState::deathCounter = 0;
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        ClientPrefs::ghostTapping = true;
        ClientPrefs::noteOffset = 0;
    }
    void TearDown() override {
        play.reset();
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        GameHarness::TearDown();
    }

    // Enters the gameplay screen with the chart (or the given record) and runs its first frame.
    void enter(const Dynamic& chart) {
        PlayState::SONG = chart;
        play = std::make_shared<PlayState>();
        auto p = play;
        boot([p] { return p; });
        main->game->step(1.0 / 60, 1);
    }
    // A pack song, with its week's library in force as the week loader leaves it.
    void enterSong(const std::string& name, const std::string& difficulty = "") {
        Paths::setCurrentLevel(name == "tutorial" ? "tutorial" : "week1");
        enter(Song::loadFromJson(name + difficulty, name));
    }
    void frames(int n) { main->game->step(1.0 / 60, n); }
};
