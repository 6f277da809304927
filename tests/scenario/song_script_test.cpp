// Song scripts on the real gameplay screen: the callbacks a song fires into a script, scripts that fail to
// load or fail in every callback while the song plays on, and what the script functions do to the song.
#include <filesystem>

#include "GameplayHarness.h"
#include "gameplay/Note.h"
#include "gameplay/StrumNote.h"
#include "platform/app/Application.h"
#include "platform/util/Trace.h"
#include "scripting/LuaSprite.h"
#include "scripting/Scripting.h"
#include "scripting/TembraLua.h"
#include "sprites/Character.h"

namespace {

class SongScript : public GameplayHarness {
protected:
    std::shared_ptr<TembraLua> lua;
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<std::string> modFiles;

    void SetUp() override {
        GameplayHarness::SetUp();
        if (IsSkipped()) return;
        registerScripting();
        Application::current().setAlertSink(
            [this](const std::string& message, const std::string& title) { alerts.emplace_back(message, title); });
    }
    void TearDown() override {
        Application::current().setAlertSink(nullptr);
        for (auto& f : modFiles)
            std::filesystem::remove(f);
        lua.reset();
        PlayState::cpuControlled = false;
        GameplayHarness::TearDown();
    }

    // The song's script is the fixture; the host is the real one.
    void script(const std::string& song, const std::string& fixture) {
        scriptFolder = "mods/data/" + song;
        std::filesystem::create_directories(scriptFolder);
        std::filesystem::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/scripting/" + fixture,
                                   scriptFolder + "/script.lua",
                                   std::filesystem::copy_options::overwrite_existing);
        ScriptHost::factory = [](const std::string& path) { return TembraLua::create(path); };
    }
    // A file under mods/ for the length of the test.
    void modFile(const std::string& fixture, const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/" + fixture, path,
                                   std::filesystem::copy_options::overwrite_existing);
        modFiles.push_back(path);
    }
    void enterWithScript(const std::string& fixture) {
        script("tutorial", fixture);
        enterSong("tutorial");
        ASSERT_EQ(play->luaArray.size(), 1u);
        lua = std::dynamic_pointer_cast<TembraLua>(play->luaArray[0]);
        ASSERT_TRUE(lua);
    }
    Dynamic report() { return lua->call("report", {}); }
    int count(const std::string& callback) { return report()["counts"][callback].asInt(); }
};

TEST_F(SongScript, ASongFiresItsCallbacksIntoTheScript) {
    PlayState::cpuControlled = true;
    enterWithScript("song_recorder.lua");
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(count("onCreate"), 1);
    EXPECT_EQ(report()["createdWithHealth"], Dynamic(1.0));
    EXPECT_EQ(count("onStartCountdown"), 1);

    runUntil(0);
    frames(2);
    EXPECT_EQ(count("onCountdownTick"), 5);
    EXPECT_EQ(report()["last"]["onCountdownTick"][0], Dynamic(4));
    EXPECT_EQ(count("onSongStart"), 1);
    EXPECT_GT(count("onUpdate"), 60);

    runUntil(8000);
    Dynamic r = report();
    EXPECT_GT(r["counts"]["onStepHit"].asInt(), 8);
    EXPECT_GT(r["counts"]["goodNoteHit"].asInt(), 0) << "the bot hits the player's notes";
    EXPECT_GT(r["counts"]["onRecalculateRating"].asInt(), 0);
    EXPECT_EQ(r["stepSeen"]["startedCountdown"], Dynamic(true));
    EXPECT_EQ(r["stepSeen"]["curStep"], Dynamic(play->curStep));

    // A script that answers Function_Stop keeps the game from pausing.
    lua->set("answers", Dynamic::record({{"onPause", 1}}));
    FlxG::keys.pressKey(FlxKey::ENTER);
    frames(1);
    FlxG::keys.releaseKey(FlxKey::ENTER);
    frames(1);
    EXPECT_EQ(count("onPause"), 1);
    EXPECT_FALSE(play->paused);
}

TEST_F(SongScript, ScriptsThatFailToLoadAlertOnceAndTheSongPlaysWithoutThem) {
    PlayState::cpuControlled = true;
    for (const char* fixture : {"syntax_error.lua", "runtime_error.lua"}) {
        SCOPED_TRACE(fixture);
        alerts.clear();
        enterWithScript(fixture);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].second, "Error on .LUA script!");
        EXPECT_NE(alerts[0].first.find("script.lua:"), std::string::npos) << alerts[0].first;
        EXPECT_FALSE(lua->isOpen());
        size_t waiting = play->unspawnNotes.size();
        runUntil(6000);
        EXPECT_GT(Conductor::songPosition, 5000);
        EXPECT_LT(play->unspawnNotes.size(), waiting);
        EXPECT_EQ(play->songMisses, 0) << "the bot plays on";
        EXPECT_EQ(alerts.size(), 1u);
        main->game.reset();
        main.reset();
    }
}

TEST_F(SongScript, CallbacksThatFailEveryFrameLeaveTheSongPlaying) {
    PlayState::cpuControlled = true;
    enterWithScript("song_broken_callbacks.lua");
    size_t waiting = play->unspawnNotes.size();
    int stackBefore = lua->stackDepth();
    runUntil(6000);
    EXPECT_TRUE(alerts.empty());
    EXPECT_GT(lua->call("failuresSoFar", {}).asInt(), 300);
    EXPECT_LT(play->unspawnNotes.size(), waiting);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(lua->stackDepth(), stackBefore);
    EXPECT_TRUE(lua->isOpen());
}

} // namespace
