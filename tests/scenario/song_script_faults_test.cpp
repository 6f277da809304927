// Song scripts that try to break the song: never-ending callbacks, counters pushed past their limits, a
// dialogue closed with the pause key, chart events with missing values. The song plays on through all of it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "GameplayHarness.h"
#include "core/ClientPrefs.h"
#include "gameplay/Note.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/util/Trace.h"
#include "scripting/TembraLua.h"

namespace {

// Fixture for tests that run a Lua text as the tutorial's script: it is written to a temp folder,
// loaded by a real TembraLua host, and then judged by the state of play, the alerts and the trace
// lines collected here. Two tests call TearDown and SetUp by hand between their cases, so both
// must leave the fixture fit for another round.
class SongScriptFaults : public GameplayHarness {
protected:
    std::shared_ptr<TembraLua> lua;
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<std::string> traces;
    std::string folder;
    std::vector<std::string> modFiles;

    void SetUp() override {
        GameplayHarness::SetUp();
        if (IsSkipped()) return;
        // This sink and the trace sink below capture the fixture, so TearDown has to unset both
        // before it is destroyed.
        Application::current().setAlertSink([this](const std::string& message, const std::string& title) {
            alerts.emplace_back(message, title);
        });
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("song-script-faults-" + std::to_string(getpid())))
                     .string();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The time budget and cpuControlled are static, so a value left by one test would carry
        // over into the next.
        TembraLua::setTimeBudget(std::chrono::milliseconds(0));
        Application::current().setAlertSink(nullptr);
        setTraceSink(nullptr);
        // The list is not emptied after a hand-made TearDown and may hold a name twice; remove()
        // just returns false for a file that is already gone.
        for (auto& f : modFiles)
            std::filesystem::remove(f);
        std::filesystem::remove_all(folder);
        lua.reset();
        PlayState::cpuControlled = false;
        GameplayHarness::TearDown();
    }

    // The tutorial with the given text as its script, loaded by the real host.
    void enterWithText(const std::string& text) {
        std::string path = folder + "/script.lua";
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before the host reads it.
        std::ofstream(path) << text;
        recordScript("tutorial");
        host.reset();
        // The factory ignores the path it is asked for and always loads this text. The path is
        // captured by value because scriptFactory outlives this function.
        scriptFactory = [path](const std::string&) { return TembraLua::create(path); };
        enterSong("tutorial");
        ASSERT_EQ(play->luaArray.size(), 1u);
        lua = std::dynamic_pointer_cast<TembraLua>(play->luaArray[0]);
        ASSERT_TRUE(lua);
    }
    bool traced(const std::string& part) const {
        for (auto& line : traces)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Frames until the gameplay screen is left, at most `seconds` of game time.
    bool playToTheEnd(double seconds) {
        // Counts 60 frames to a second, so 90 seconds allow at most 5400 frames before giving up.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (FlxG::state != play) return true;
            frames(1);
        }
        // The last frame of the loop may itself have left the screen, so the state is compared
        // once more.
        return FlxG::state != play;
    }
};

TEST_F(SongScriptFaults, ANeverEndingCallbackIsStoppedWithAnAlertAndTheSongPlaysToItsEnd) {
    struct Case {
        const char* name;
        const char* script;
        const char* alertPart;
    };
    // The number in each alert part is the line of the endless loop within its script text, 2 in
    // the first and 3 in the second; moving a newline changes it.
    const Case cases[] = {
        {"onCreate", "function onCreate()\n  while true do end\nend\n",
         "script.lua:2: onCreate ran longer than"},
        {"onUpdate once the song runs",
         "function onUpdate(elapsed)\n  if getSongPosition() > 2000 then\n    while true do end\n  "
         "end\nend\n",
         "script.lua:3: onUpdate ran longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bot and the budget are set again for each case because TearDown at the end of the
        // loop resets them.
        PlayState::cpuControlled = true;
        TembraLua::setTimeBudget(std::chrono::milliseconds(300));
        alerts.clear();
        enterWithText(c.script);
        // Runs past position 2000, where the second script begins to loop, so the check for more
        // than 2500 below shows movement after the stop.
        runUntil(3000);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].second, "Error on .LUA script!");
        EXPECT_NE(alerts[0].first.find(c.alertPart), std::string::npos) << alerts[0].first;
        EXPECT_FALSE(lua->isOpen()) << "stopped as after a failed load";
        EXPECT_GT(Conductor::songPosition, 2500) << "the song plays on";
        EXPECT_TRUE(playToTheEnd(90)) << "the song never ended, at " << Conductor::songPosition;
        EXPECT_TRUE(play->endingSong) << "left at the end of the song";
        EXPECT_EQ(play->songMisses, 0) << "the bot played every note";
        // Still the single alert after a whole song: the stopped script raises no further one.
        EXPECT_EQ(alerts.size(), 1u);
        // The game goes first, as it is reached through main, and both go before the harness is
        // torn down and set up for the next case.
        main->game.reset();
        main.reset();
        TearDown();
        SetUp();
    }
}

TEST_F(SongScriptFaults, CountersAScriptChangesHoldAtTheirLimits) {
    ClientPrefs::ghostTapping = false;
    enterWithText(
        "function push()\n"
        "  addMisses(2147483647) addMisses(2147483647)\n"
        "  addHits(2147483647) addHits(2147483647)\n"
        "  addScore(2147483647) addScore(2147483647)\n"
        "  local high = {getProperty('songMisses'), getProperty('songHits'), getProperty('songScore')}\n"
        "  setMisses(-2147483648) addMisses(-1)\n"
        "  setHits(-2147483647) addHits(-2147483647)\n"
        "  setScore(-2147483648) addScore(-2147483648)\n"
        "  local low = {getProperty('songMisses'), getProperty('songHits'), getProperty('songScore')}\n"
        "  return {high = high, low = low}\n"
        "end\n"
        "function atTheTop() setMisses(2147483647) setScore(-2147483648) end\n");
    // The second addMisses would bring the count to 4294967294 and must stay at 2147483647; at the
    // other end, -2147483648 with -1 added must not wrap round to the top.
    Dynamic r = lua->call("push", {});
    ASSERT_EQ(r["high"].size(), 3u) << r.toString();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r["high"][i].asFloat(), INT32_MAX) << i;
        EXPECT_EQ(r["low"][i].asFloat(), INT32_MIN) << i;
    }
    // The song's own counting goes on from there: a note nobody plays is a miss and costs score.
    lua->call("atTheTop", {});
    // Starts above any real note time so that std::min settles on the earliest player note;
    // sustain pieces are passed over.
    double firstPlayerNote = 1e18;
    for (auto& n : play->unspawnNotes)
        if (n->mustPress && !n->isSustainNote) firstPlayerNote = std::min(firstPlayerNote, n->strumTime);
    runUntil(firstPlayerNote + 400);
    tap({2});
    EXPECT_EQ(play->songMisses, INT32_MAX);
    EXPECT_EQ(play->songScore, INT32_MIN);
}

TEST_F(SongScriptFaults, TheEnterThatClosesAScriptsDialogueDoesNotPause) {
    std::filesystem::create_directories("mods/data");
    std::string dialogue = "mods/data/script-faults-" + std::to_string(getpid()) + ".txt";
    std::filesystem::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/dialogue/speech-left.txt", dialogue,
                               std::filesystem::copy_options::overwrite_existing);
    modFiles.push_back(dialogue);
    PlayState::cpuControlled = true;
    enterWithText("function talk(name) startDialogue(name, nil) end\n");
    runUntil(1000);
    ASSERT_TRUE(play->startedCountdown);
    // The script gives a bare name, so folder and extension are cut off:
    // mods/data/script-faults-12.txt becomes script-faults-12.
    lua->call("talk", {std::filesystem::path(dialogue).stem().string()});
    frames(30);
    ASSERT_TRUE(play->inCutscene) << "the dialogue is up";
    // Every press goes to the dialogue, the one that closes the box among them.
    for (int i = 0; i < 20 && play->inCutscene; ++i) {
        press({FlxKey::ENTER});
        EXPECT_FALSE(play->paused) << "press " << i;
        frames(60);
    }
    EXPECT_FALSE(play->inCutscene) << "the dialogue closed";
    EXPECT_FALSE(play->paused);
    // With the box gone, ENTER pauses again.
    press({FlxKey::ENTER});
    // Shows that the unpaused results above did not come from ENTER having lost its effect
    // altogether.
    EXPECT_TRUE(play->paused);
}

TEST_F(SongScriptFaults, ChartEventsAScriptTriggersKeepTheirNilValues) {
    enterWithText("function animate(anim) triggerEvent('Play Animation', anim, nil) end\n"
                  "function zoom(a, b) triggerEvent('Add Camera Zoom', a, b) end\n");
    traces.clear();
    // Called without an argument, so anim is nil inside the Lua function.
    lua->call("animate", {});
    EXPECT_TRUE(traced("Anim to play: null")) << "nil is no value, not an empty one";
    traces.clear();
    lua->call("animate", {""});
    EXPECT_TRUE(traced("Anim to play: ")) << "an empty name stays empty";
    // Needed beside the check above, since the search is for a part of the line and "Anim to play:
    // null" would satisfy it too.
    EXPECT_FALSE(traced("Anim to play: null"));
    // Missing values read as no number, as empty ones do.
    double zoom = FlxG::camera->zoom;
    // No frame runs between reading the zoom and checking it, so the difference of 0.015 comes
    // from the event alone.
    lua->call("zoom", {});
    EXPECT_NEAR(FlxG::camera->zoom, zoom + 0.015, 1e-9);
}

} // namespace

// The song's script file itself: a pipe in its place must not block the start, a link leading out of the game
// is not run, and a link from one game file to another still is.
TEST_F(SongScriptFaults, OnlyARegularGameFileIsRunAsTheSongsScript) {
    std::string song = "script-file-" + std::to_string(getpid());
    std::string dir = "mods/data/" + song;
    // Declared ahead of the cases because their lambdas hold these by reference; outside gets its
    // value only inside the loop, before make runs.
    std::string outside, inside = "mods/data/" + song + "-kept.lua";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool runs;
    };
    // Opening a pipe that has no writer blocks, so a game that tried to read it would hang here.
    // The inner link needs an absolute target, as a relative one would be looked up from the
    // link's own folder.
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
        {"a link out", [&](const std::string& p) { std::filesystem::create_symlink(outside, p); }, false},
        {"a link inside",
         [&](const std::string& p) { std::filesystem::create_symlink(std::filesystem::absolute(inside), p); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since TearDown deletes the temp folder and the kept file.
        outside = folder + "/script.lua";
        std::ofstream(outside) << "-- outside the game\n";
        std::ofstream(inside) << "-- a game file\n";
        modFiles.push_back(inside);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make(dir + "/script.lua");
        std::vector<std::string> asked;
        // Records the request and supplies no host, so the number of entries tells whether the
        // game accepted the file as a script.
        scriptFactory = [&asked](const std::string& path) -> std::shared_ptr<ScriptHost> {
            asked.push_back(path);
            return nullptr;
        };
        enter(chart(song, 100, 1, {}));
        EXPECT_EQ(asked.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(FlxG::state, play) << "the song started";
        main->game.reset();
        main.reset();
        // Deletes the pipe or link itself; remove_all does not follow a link to its target.
        std::filesystem::remove_all(dir);
        TearDown();
        SetUp();
    }
}
