// Song scripts on the real gameplay screen: the callbacks a song fires into a script, scripts that fail to
// load or fail in every callback while the song plays on, and what the script functions do to the song.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameplayHarness.h"
#include "core/ClientPrefs.h"
#include "gameplay/Note.h"
#include "gameplay/StrumNote.h"
#include "platform/app/Application.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/MouseManager.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"
#include "scripting/LuaSprite.h"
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
        Application::current().setAlertSink([this](const std::string& message, const std::string& title) {
            alerts.emplace_back(message, title);
        });
    }
    void TearDown() override {
        Application::current().setAlertSink(nullptr);
        for (auto& f : modFiles)
            std::filesystem::remove(f);
        lua.reset();
        PlayState::cpuControlled = false;
        GameplayHarness::TearDown();
    }

    // The song's script is the fixture, loaded by the real host. The song's own script file is only a
    // placeholder, held under the harness's lock, so that other tests of the song never run the fixture.
    void script(const std::string& song, const std::string& fixturePath) {
        recordScript(song);
        host.reset();
        scriptFactory = [fixturePath](const std::string&) { return TembraLua::create(fixturePath); };
    }
    static std::string fixture(const std::string& name) {
        return std::string(MORRIK_TEST_FIXTURES) + "/scripting/" + name;
    }
    // A file under mods/ for the length of the test.
    void modFile(const std::string& fixture, const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/" + fixture, path,
                                   std::filesystem::copy_options::overwrite_existing);
        modFiles.push_back(path);
    }
    void enterWithScript(const std::string& name) {
        script("tutorial", fixture(name));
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

TEST_F(SongScript, MissesAndAGameOverTheScriptHoldsOffReachTheScript) {
    ClientPrefs::ghostTapping = false;
    enterWithScript("song_recorder.lua");
    // Nobody plays: the first player note scrolls past.
    double firstPlayerNote = 1e18;
    for (auto& n : play->unspawnNotes)
        if (n->mustPress && !n->isSustainNote) firstPlayerNote = std::min(firstPlayerNote, n->strumTime);
    runUntil(firstPlayerNote + 400);
    Dynamic r = report();
    EXPECT_GT(r["counts"]["noteMiss"].asInt(), 0);
    ASSERT_EQ(r["last"]["noteMiss"].size(), 2u);
    EXPECT_TRUE(r["last"]["noteMiss"][0].isInt()) << "the lane";

    // A press with nothing to hit, ghost tapping off.
    int before = count("noteMissPress");
    tap({2});
    EXPECT_EQ(count("noteMissPress"), before + 1);
    EXPECT_EQ(report()["last"]["noteMissPress"][0], Dynamic(2));

    // No health: the script holds the game over off for as long as it answers Function_Stop.
    lua->set("answers", Dynamic::record({{"onGameOver", 1}}));
    play->health = 0;
    frames(3);
    EXPECT_GE(count("onGameOver"), 3);
    EXPECT_FALSE(play->boyfriend->stunned);
    lua->set("answers", Dynamic::record());
    frames(1);
    EXPECT_TRUE(play->boyfriend->stunned) << "answering nothing lets the game over happen";
}

TEST_F(SongScript, ScriptsThatFailToLoadAlertOnceAndTheSongPlaysWithoutThem) {
    for (const char* fixture : {"syntax_error.lua", "runtime_error.lua"}) {
        SCOPED_TRACE(fixture);
        PlayState::cpuControlled = true;
        alerts.clear();
        enterWithScript(fixture);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].second, "Error on .LUA script!");
        EXPECT_NE(alerts[0].first.find(std::string(fixture) + ":"), std::string::npos) << alerts[0].first;
        EXPECT_FALSE(lua->isOpen());
        size_t waiting = play->unspawnNotes.size();
        runUntil(6000);
        EXPECT_GT(Conductor::songPosition, 5000);
        EXPECT_LT(play->unspawnNotes.size(), waiting);
        EXPECT_EQ(play->songMisses, 0) << "the bot plays on";
        EXPECT_EQ(alerts.size(), 1u);
        main->game.reset();
        main.reset();
        TearDown();
        SetUp();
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

TEST_F(SongScript, ScriptSpritesAreMadeAnimatedPlacedAndRemoved) {
    modFile("display/atlas.png", "mods/images/scripted/atlas.png");
    modFile("display/atlas.xml", "mods/images/scripted/atlas.xml");
    enterWithScript("song_sprites.lua");
    EXPECT_TRUE(alerts.empty());
    auto in = [](const std::shared_ptr<FlxGroup>& g, const std::shared_ptr<LuaSprite>& s) {
        return std::find(g->members.begin(), g->members.end(), s) != g->members.end();
    };
    // The back group is drawn before the characters and the front group after them.
    auto at = [&](const std::shared_ptr<FlxBasic>& b) {
        return std::find(play->members.begin(), play->members.end(), b) - play->members.begin();
    };
    EXPECT_LT(at(play->backgroundGroup), at(play->boyfriendGroup));
    EXPECT_GT(at(play->foregroundGroup), at(play->boyfriendGroup));
    EXPECT_GT(at(play->foregroundGroup), at(play->dadGroup));

    auto back = lua->sprites["back"], dancer = lua->sprites["dancer"], hidden = lua->sprites["hidden"];
    ASSERT_TRUE(back && dancer && hidden);
    EXPECT_TRUE(in(play->backgroundGroup, back));
    EXPECT_TRUE(in(play->foregroundGroup, dancer));
    EXPECT_FALSE(in(play->backgroundGroup, dancer)) << "a second add neither adds twice nor moves it";
    EXPECT_FALSE(in(play->backgroundGroup, hidden) || in(play->foregroundGroup, hidden));
    EXPECT_TRUE(in(play->backgroundGroup, lua->sprites["noAtlas"])) << "the string \"true\" reads false";
    EXPECT_GT(back->frameWidth, 0);
    EXPECT_EQ(back->x, 10);
    EXPECT_EQ(back->y, 20);
    EXPECT_EQ(back->antialiasing, ClientPrefs::globalAntialiasing);
    EXPECT_EQ(lua->sprites["missing"]->frameWidth, 0) << "a missing image draws nothing";
    EXPECT_EQ(lua->sprites["escape"]->frameWidth, 0);

    Dynamic d = lua->call("look", {"dancer"});
    EXPECT_EQ(d["wasAdded"], Dynamic(true));
    EXPECT_EQ(d["isInFront"], Dynamic(true));
    EXPECT_EQ(d["anim"], Dynamic("idle")) << "the first animation plays at once";
    EXPECT_EQ(d["active"], Dynamic(true));
    EXPECT_EQ(lua->call("look", {"back"})["active"], Dynamic(false));
    EXPECT_EQ(lua->call("look", {"hidden"})["wasAdded"], Dynamic(false));
    EXPECT_TRUE(lua->call("look", {"nobody"}).size() == 0);

    ASSERT_TRUE(dancer->animation.getByName("open"));
    EXPECT_EQ(dancer->animation.getByName("open")->numFrames(), 3) << "indices 2, 0 for the letter, and 1";
    EXPECT_FALSE(dancer->animation.getByName("open")->looped);
    lua->call("playAnim", {"dancer", "open", true});
    EXPECT_EQ(dancer->animation.name(), "open");
    int before = dancer->animation.curAnim->curFrame;
    frames(3);
    EXPECT_NE(dancer->animation.curAnim->curFrame, before) << "animated sprites update";

    // A still sprite is drawn but not updated: a velocity moves it only once it is active.
    lua->call("set", {"back", "velocity.x", 600});
    frames(6);
    EXPECT_EQ(back->x, 10);
    lua->call("set", {"back", "active", true});
    frames(6);
    EXPECT_GT(back->x, 10);
    lua->call("scroll", {"back", 0.5});
    EXPECT_EQ(back->scrollFactor.x, 0.5);
    EXPECT_EQ(back->scrollFactor.y, 0);

    // Making a sprite under a tag in use takes the old one off the stage first.
    lua->call("remake", {"back"});
    EXPECT_FALSE(back->exists);
    EXPECT_FALSE(in(play->backgroundGroup, back));
    EXPECT_FALSE(in(play->backgroundGroup, lua->sprites["back"]));

    // Removed while a tween runs on it: the tween runs out on a destroyed sprite, harmlessly.
    lua->call("fadeThenRemove", {"dancer"});
    EXPECT_FALSE(dancer->alive);
    EXPECT_FALSE(dancer->exists);
    EXPECT_FALSE(in(play->foregroundGroup, dancer));
    EXPECT_EQ(lua->sprites.count("dancer"), 0u);
    frames(70);
    lua->call("remove", {"nobody"});
    lua->call("playAnim", {"nobody", "idle"});
}

// Taking one sprite of thousands off the stage, or making one again under its tag, leaves every other sprite
// where it is; the group's gap is closed for the script at once and for the frame by its end.
TEST_F(SongScript, OneOfManyScriptSpritesLeavesTheStageWithoutMovingTheOthers) {
    enterWithScript("song_many_sprites.lua");
    auto& back = play->backgroundGroup->members;
    auto& front = play->foregroundGroup->members;
    ASSERT_EQ(lua->sprites.size(), 3000u);
    ASSERT_EQ(back.size(), 1500u);
    ASSERT_EQ(front.size(), 1500u);
    const std::vector<std::shared_ptr<FlxBasic>> backBefore = back, frontBefore = front;
    auto s = [&](int i) { return lua->sprites.at("s" + std::to_string(i)); };
    auto untouchedExcept = [](const std::vector<std::shared_ptr<FlxBasic>>& now,
                              const std::vector<std::shared_ptr<FlxBasic>>& before, size_t gap) {
        if (now.size() != before.size()) return false;
        for (size_t i = 0; i < now.size(); ++i)
            if (i != gap && now[i] != before[i]) return false;
        return true;
    };

    auto first = s(1);
    lua->call("remove", {"s1"});
    EXPECT_FALSE(first->exists);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(lua->sprites.count("s1"), 0u);
    EXPECT_TRUE(untouchedExcept(back, backBefore, 0)) << "the other 1,499 stay in their slots";
    EXPECT_EQ(lua->call("memberX", {"backgroundGroup", 0}).asFloat(), 3.0) << "the script sees no gap";
    EXPECT_EQ(lua->call("length", {"backgroundGroup"}).asInt(), 1499);

    // Made again under its tag: the old one leaves, the new one waits off the stage until it is added.
    auto second = s(2);
    lua->call("remake", {"s2", 5000});
    EXPECT_TRUE(second->destroyed());
    EXPECT_TRUE(untouchedExcept(front, frontBefore, 0));
    EXPECT_FALSE(s(2)->wasAdded);
    EXPECT_EQ(lua->call("memberX", {"foregroundGroup", 0}).asFloat(), 4.0);
    lua->call("add", {"s2", true});
    EXPECT_EQ(lua->call("memberX", {"foregroundGroup", 1499}).asFloat(), 5000.0)
        << "added last, drawn on top";

    // Taken out of its group by index, with and without being destroyed.
    auto third = s(3), fifth = s(5);
    lua->call("takeOut", {"backgroundGroup", 0, true});
    EXPECT_FALSE(third->exists);
    EXPECT_FALSE(third->destroyed());
    lua->call("takeOut", {"backgroundGroup", 0, false});
    EXPECT_TRUE(fifth->destroyed());
    EXPECT_EQ(lua->call("memberX", {"backgroundGroup", 0}).asFloat(), 7.0);
    EXPECT_EQ(lua->call("length", {"backgroundGroup"}).asInt(), 1497);

    // By the frame's end the lists hold exactly the sprites on the stage, in the order they were added.
    frames(1);
    ASSERT_EQ(back.size(), 1497u);
    ASSERT_EQ(front.size(), 1500u);
    for (size_t i = 0; i < back.size(); ++i)
        ASSERT_EQ(back[i], s(7 + 2 * static_cast<int>(i))) << i;
    for (size_t i = 0; i + 1 < front.size(); ++i)
        ASSERT_EQ(front[i], s(4 + 2 * static_cast<int>(i))) << i;
    EXPECT_EQ(front.back(), s(2));
    // Still behind and in front of the characters.
    auto at = [&](const std::shared_ptr<FlxBasic>& b) {
        return std::find(play->members.begin(), play->members.end(), b) - play->members.begin();
    };
    EXPECT_LT(at(play->backgroundGroup), at(play->boyfriendGroup));
    EXPECT_GT(at(play->foregroundGroup), at(play->dadGroup));
}

TEST_F(SongScript, GameControlFunctionsActOnTheSong) {
    enterWithScript("song_control.lua");
    int stack = lua->stackDepth();
    // Each counter change calls back into the script (the rating) from inside the script's own call.
    Dynamic c = lua->call("counters", {});
    EXPECT_EQ(lua->stackDepth(), stack);
    EXPECT_EQ(c["adds"]["score"], Dynamic(100 + 12 + 2 - 2 + 1));
    EXPECT_EQ(c["adds"]["misses"], Dynamic(2));
    EXPECT_EQ(c["adds"]["hits"], Dynamic(3));
    EXPECT_EQ(c["adds"]["ratings"], Dynamic(8)) << "every change recomputes the rating";
    EXPECT_EQ(c["score"], Dynamic(5));
    EXPECT_EQ(c["misses"], Dynamic(0));
    EXPECT_EQ(c["hits"], Dynamic(7));

    lua->call("setRating", {});
    EXPECT_EQ(play->ratingPercent, 0.5);
    EXPECT_EQ(play->ratingString, std::optional<std::string>("Scripted"));

    Dynamic colours = lua->call("colours", {});
    EXPECT_EQ(colours[0], Dynamic(-65536));
    EXPECT_EQ(colours[1], Dynamic(0x7F00FF00));
    EXPECT_EQ(colours[2], Dynamic(255));
    EXPECT_EQ(colours[3], Dynamic(255));

    // Lane keys by exact name, through the player's controls.
    FlxG::keys.pressKey(FlxKey::LEFT);
    frames(1);
    Dynamic k = lua->call("keys", {});
    EXPECT_EQ(k["justLeft"], Dynamic(true));
    EXPECT_EQ(k["heldLeft"], Dynamic(true));
    EXPECT_EQ(k["capital"], Dynamic(false));
    EXPECT_EQ(k["heldAccept"], Dynamic(false)) << "accept has no held form";
    EXPECT_EQ(k["unknown"], Dynamic(false));
    FlxG::keys.releaseKey(FlxKey::LEFT);
    frames(1);
    EXPECT_EQ(lua->call("keys", {})["releasedLeft"], Dynamic(true));

    // Slots and every alive member of the character's group.
    Dynamic p = lua->call("characters", {});
    EXPECT_EQ(play->GF_Y, 300);
    EXPECT_EQ(play->GF_X, 450);
    EXPECT_EQ(play->gf->y, play->gf->positionArray[1] + 300);
    EXPECT_EQ(play->gf->x, play->gf->positionArray[0] + 450);
    EXPECT_EQ(play->dad->x, play->dad->positionArray[0] - 20);
    EXPECT_EQ(p["gfX"], Dynamic(450.0));
    EXPECT_EQ(p["gfY"], Dynamic(300.0));
    EXPECT_EQ(p["other"], Dynamic(play->BF_X));
    EXPECT_EQ(p["bfY"], Dynamic(play->BF_Y));

    // Animations the character has; others do nothing.
    lua->call("animate", {"BF", "singUP", true});
    EXPECT_EQ(play->boyfriend->animation.name(), "singUP");
    lua->call("animate", {"bf", "noSuchAnim"});
    EXPECT_EQ(play->boyfriend->animation.name(), "singUP");
    lua->call("animate", {"Dad", "singLEFT"});
    EXPECT_EQ(play->dad->animation.name(), "singLEFT");
    lua->call("dance", {"dad"});
    EXPECT_NE(play->dad->animation.name(), "singLEFT");

    lua->call("addCharacter", {"bf", "GF"});
    EXPECT_EQ(play->gfMap.count("bf"), 1u);

    size_t splashes = play->grpNoteSplashes->members.size();
    lua->call("splash", {100, 200, 2});
    EXPECT_GT(play->grpNoteSplashes->members.size(), splashes);
    lua->call("splash", {0, 0, -1});
    lua->call("splash", {0, 0, 99, 7});
    frames(2);

    auto newestSound = [] {
        auto& m = FlxG::sound.list.members;
        return m.empty() ? nullptr : m.back();
    };
    lua->call("sound", {"scrollMenu"});
    ASSERT_TRUE(newestSound());
    EXPECT_EQ(newestSound()->volume, 1);
    EXPECT_FALSE(newestSound()->looped);
    lua->call("sound", {"scrollMenu", 0});
    EXPECT_EQ(newestSound()->volume, 0);
    lua->call("sound", {"noSuchSound", 0.5});
    frames(2);
    EXPECT_EQ(lua->call("position", {}), Dynamic(Conductor::songPosition));
    // The mouse in the named camera's view; unknown names and nil read the game camera.
    FlxG::mouse.screenX = 300;
    FlxG::mouse.screenY = 200;
    play->camGame->zoom = 2;
    play->camOther->zoom = 0.5;
    const std::pair<Dynamic, std::shared_ptr<FlxCamera>> cameras[] = {
        {"HUD", play->camHUD},      {"camhud", play->camHUD},   {"Other", play->camOther},
        {"camGame", play->camGame}, {"nothing", play->camGame}, {Dynamic(), play->camGame}};
    for (const auto& [name, camera] : cameras) {
        Dynamic m = lua->call("mouse", {name});
        auto want = FlxG::mouse.getScreenPosition(camera);
        EXPECT_EQ(m[0], Dynamic(want.x)) << name.toString();
        EXPECT_EQ(m[1], Dynamic(want.y)) << name.toString();
    }
    EXPECT_NE(lua->call("mouse", {"hud"})[0], lua->call("mouse", {"other"})[0]);
    lua->call("aim", {"Dad"});
    lua->call("trigger", {"Add Camera Zoom", 0.1, 0.05});
    lua->call("dialogue", {"../data/tutorial/script"});
    lua->call("dialogue", {"no-such-dialogue"});
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SongScript, AHeldCountdownStartsWhenTheScriptAsks) {
    // The first ask comes during set-up; the script holds it from its first line on.
    const std::string held =
        (std::filesystem::temp_directory_path() / ("held-countdown-" + std::to_string(getpid()) + ".lua"))
            .string();
    std::filesystem::copy_file(fixture("song_control.lua"), held,
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(held, std::ios::app) << "\nholdCountdown = true\n";
    script("tutorial", held);
    enterSong("tutorial");
    std::filesystem::remove(held);
    lua = std::dynamic_pointer_cast<TembraLua>(play->luaArray.at(0));
    frames(30);
    EXPECT_FALSE(play->startedCountdown);
    lua->set("holdCountdown", false);
    lua->call("countdown", {"ignored"});
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_EQ(lua->call("globalOf", {"countdownAsked"}), Dynamic(2));
}

} // namespace
