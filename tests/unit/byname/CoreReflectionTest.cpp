/*
 * Writes the core classes' static fields by class and field name, then looks at the C++ fields
 * directly, and in places the other way round. That shows which values are converted, which are
 * refused and which are passed on as they are. The statics outlive a test, so many are saved or
 * put back along the way; a new check that changes one must do the same, or later tests start from
 * its leftovers.
 */
#include <gtest/gtest.h>

#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/reflect/Reflect.h"

TEST(CoreReflection, ScriptWritesKeepTheStaticsUsable) {
    Reflect::setStatic("Paths", "currentLevel", "Week1");
    EXPECT_EQ(Paths::currentLevel, "Week1") << "stored unchanged, unlike setCurrentLevel";
    Reflect::setStatic("Paths", "currentLevel", nullptr);
    EXPECT_FALSE(Paths::currentLevel.has_value());

    // Kept here and written back below, because the next writes replace both lists with unusable
    // values.
    Dynamic dirs = WeekData::loadDirectory, stuff = CoolUtil::difficultyStuff;
    // Entries are converted one by one: the number 1 becomes the string "1", which prints the same
    // and so needs the isString check, while null stays null.
    Reflect::setStatic("WeekData", "loadDirectory", Dynamic::array({1, "x", nullptr}));
    EXPECT_EQ(Reflect::getStatic("WeekData", "loadDirectory").toString(), "[1,x,null]");
    EXPECT_TRUE(WeekData::loadDirectory[0].isString());
    // A value that isn't an array must not break the lookup. It falls back to a name made from the
    // week, "week0", and no longer finds the "1" stored just before.
    Reflect::setStatic("WeekData", "loadDirectory", 5);
    PlayState::storyWeek = 0;
    EXPECT_EQ(WeekData::getWeekDirectory(), "week0");

    // Here a wrong value leaves the field null, and difficultyString answers with an empty string.
    Reflect::setStatic("CoolUtil", "difficultyStuff", 5);
    EXPECT_TRUE(CoolUtil::difficultyStuff.isNull());
    EXPECT_EQ(CoolUtil::difficultyString(), "");
    WeekData::loadDirectory = dirs;
    CoolUtil::difficultyStuff = stuff;

    // The fraction is dropped, so 1.9 is difficulty 1 and not 2.
    Reflect::setStatic("PlayState", "storyDifficulty", 1.9);
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    Reflect::setStatic("PlayState", "storyPlaylist", Dynamic::array({"a", 2}));
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"a", "2"}));
    PlayState::storyPlaylist.clear();
    Dynamic chart = Dynamic::record({{"song", "x"}});
    Reflect::setStatic("PlayState", "SONG", chart);
    EXPECT_TRUE(PlayState::SONG.equals(chart)) << "the same record, no copy";
    PlayState::SONG = nullptr;
    EXPECT_EQ(Reflect::getStatic("PlayState", "daPixelZoom").asFloat(), 6);

    EXPECT_TRUE(Reflect::getStatic("PlayState", "prevCamFollow").isNull());
    PlayState::prevCamFollow = FlxPoint(3, 4);
    // This is a view of the static, not a copy: the write of x through it reaches the C++ field.
    Dynamic point = Reflect::getStatic("PlayState", "prevCamFollow");
    Reflect::setProperty(point, "x", 10);
    EXPECT_EQ(PlayState::prevCamFollow->x, 10) << "live while set";
    // A number is refused and the point stays, whereas null is accepted and clears it.
    EXPECT_FALSE(Reflect::setStatic("PlayState", "prevCamFollow", 5));
    EXPECT_TRUE(PlayState::prevCamFollow.has_value());
    Reflect::setStatic("PlayState", "prevCamFollow", nullptr);
    EXPECT_FALSE(PlayState::prevCamFollow.has_value());
    EXPECT_TRUE(Reflect::getProperty(point, "x").isNull()) << "a cleared point reads empty";
}

TEST(CoreReflection, ClockAndChartStaticsByName) {
    Reflect::setStatic("Conductor", "safeFrames", 3);
    EXPECT_EQ(Conductor::safeFrames, 3);
    // 10 / 60 * 1000 = 166.67, the value for 10 safe frames. Writing safeFrames does not work the
    // offset out again; 3 frames would give 50.
    EXPECT_DOUBLE_EQ(Reflect::getStatic("Conductor", "safeZoneOffset").asFloat(), 166.66666666666666);
    Conductor::safeFrames = 10;

    // Only the second section changes the tempo, so the map gets one entry. It starts after the
    // first section's 16 steps; at 100 BPM a beat is 600 ms and a step 150, so 16 * 150 = 2400 ms.
    Conductor::mapBPMChanges(Song::parseJSONshit(
        R"({"song": {"bpm": 100, "notes": [{"lengthInSteps": 16}, {"lengthInSteps": 16, "changeBPM": true, "bpm": 50}]}})"));
    Dynamic map = Reflect::getStatic("Conductor", "bpmChangeMap");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(Reflect::getProperty(map.at(0), "stepTime").asInt(), 16);
    EXPECT_EQ(Reflect::getProperty(map.at(0), "songTime").asFloat(), 2400);
    // Emptied so that tests using the clock later don't run on this tempo change.
    Conductor::bpmChangeMap.clear();

    Reflect::setStatic("Section", "COPYCAT", 4);
    EXPECT_EQ(Section::COPYCAT, 4);
    Section::COPYCAT = 0;

    Dynamic inst = Reflect::callMethod(Reflect::resolveClass("Paths"), "inst", {"Tutorial"});
    // The song name is lower-cased for the folder, and the library is put in front with a colon.
    EXPECT_EQ(inst.asString(), "songs:assets/songs/tutorial/Inst.ogg");
    Dynamic level =
        Reflect::callMethod(Reflect::resolveClass("Paths"), "getPath", {"x.png", "IMAGE", "shared"});
    EXPECT_EQ(level.asString(), "shared:assets/shared/x.png");
    EXPECT_EQ(Reflect::callMethod(Reflect::resolveClass("WeekData"), "getWeekNumber", {1}).asInt(), 1);
}
