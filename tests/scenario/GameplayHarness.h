#pragma once
// The gameplay screen on the asset pack: a chart from the pack, the screen entered as the first one, frames
// stepped at 60 per second, and lane keys pressed and released through the keyboard as a player would.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"

// Stands in for a song script: records every callback and global, and answers callbacks as told.
class RecordingHost : public ScriptHost {
public:
    struct Call {
        std::string event;
        std::vector<Dynamic> args;
    };
    std::vector<Call> calls;
    std::map<std::string, Dynamic> globals;
    std::map<std::string, Dynamic> answers;

    Dynamic call(const std::string& event, const std::vector<Dynamic>& args) override {
        calls.push_back({event, args});
        auto it = answers.find(event);
        return it == answers.end() ? Dynamic(Function_Continue) : it->second;
    }
    void set(const std::string& variable, const Dynamic& value) override { globals[variable] = value; }
    void stop() override {}
    int count(const std::string& event) const {
        int n = 0;
        for (auto& c : calls)
            n += c.event == event;
        return n;
    }
    // The first argument of each call of the event.
    std::vector<int> firstArgs(const std::string& event) const {
        std::vector<int> out;
        for (auto& c : calls)
            if (c.event == event && !c.args.empty()) out.push_back(c.args[0].asInt());
        return out;
    }
};

class GameplayHarness : public GameHarness {
protected:
    std::shared_ptr<PlayState> play;
    std::shared_ptr<RecordingHost> host;
    std::string scriptFolder;
    int scriptLock = -1;
    // Installed as the script host factory when the next song is entered.
    ScriptHost::Factory scriptFactory;

    static constexpr int LANE_KEYS[4] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT};

    void SetUp() override {
        GameHarness::SetUp();
        if (IsSkipped()) return;
        PlayerSettings::init();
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
        for (int k : LANE_KEYS)
            FlxG::keys.releaseKey(k);
        ScriptHost::factory = nullptr;
        scriptFactory = nullptr;
        if (!scriptFolder.empty()) std::filesystem::remove_all(scriptFolder);
        scriptFolder.clear();
        if (scriptLock >= 0) close(scriptLock); // releases the lock
        scriptLock = -1;
        host.reset();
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
        // After the start-up, which installs the real script host.
        if (scriptFactory) ScriptHost::factory = scriptFactory;
        main->game->step(1.0 / 60, 1);
    }
    // A pack song, with its week's library in force as the week loader leaves it.
    void enterSong(const std::string& name, const std::string& difficulty = "") {
        Paths::setCurrentLevel(name == "tutorial" ? "tutorial" : "week1");
        enter(Song::loadFromJson(name + difficulty, name));
    }
    void frames(int n) { main->game->step(1.0 / 60, n); }
    // Keys down for one frame, then up in the next.
    void press(const std::vector<int>& keys) {
        for (int k : keys)
            FlxG::keys.pressKey(k);
        frames(1);
        for (int k : keys)
            FlxG::keys.releaseKey(k);
        frames(1);
    }

    // The next song entered gets a script (a recorder): mods/data/<song>/script.lua exists while the test
    // runs.
    // Tests of the same song run one at a time while its script file exists, even in parallel processes.
    void recordScript(const std::string& songLowerCase) {
        std::filesystem::create_directories("mods/data");
        scriptLock = open(("mods/data/." + songLowerCase + ".test-lock").c_str(), O_CREAT | O_RDWR, 0644);
        if (scriptLock >= 0) flock(scriptLock, LOCK_EX);
        scriptFolder = "mods/data/" + songLowerCase;
        std::filesystem::create_directories(scriptFolder);
        std::ofstream(scriptFolder + "/script.lua") << "-- recorded by the test\n";
        host = std::make_shared<RecordingHost>();
        auto h = host;
        scriptFactory = [h](const std::string&) { return h; };
    }
    // Presses lanes for one frame and releases them after it.
    void tap(std::initializer_list<int> lanes) {
        for (int l : lanes)
            FlxG::keys.pressKey(LANE_KEYS[l]);
        frames(1);
        for (int l : lanes)
            FlxG::keys.releaseKey(LANE_KEYS[l]);
        frames(1);
    }
    // Steps until the song clock, after the next frame, would pass `ms`.
    void runUntil(double ms) {
        for (int guard = 0; guard < 100000 && Conductor::songPosition + 1000.0 / 60 < ms; ++guard)
            frames(1);
    }

    // A chart record: one section per entry, each {mustHitSection, entries}.
    static Dynamic chart(const std::string& name, double bpm, double speed,
                         std::vector<std::pair<bool, std::vector<Dynamic>>> sections,
                         const char* player2 = "dad") {
        Dynamic notes = Dynamic::array();
        for (auto& [mustHit, entries] : sections) {
            Dynamic list = Dynamic::array();
            for (auto& e : entries)
                list.push(e);
            notes.push(Dynamic::record(
                {{"sectionNotes", list}, {"mustHitSection", mustHit}, {"lengthInSteps", 16}}));
        }
        return Dynamic::record({{"song", name},
                                {"notes", notes},
                                {"bpm", bpm},
                                {"needsVoices", false},
                                {"speed", speed},
                                {"player1", "bf"},
                                {"player2", player2},
                                {"player3", "gf"}});
    }
};
