/*
 * Checks small helpers for numbers, text files, difficulty names, sounds and week tables, mostly
 * at their edges: reversed bounds, integer limits, paths that leave the game data and tables
 * replaced by null. The difficulty, week and table values are static and shared by the tests, so a
 * test that swaps a table puts the old one back before it ends. File tests build their own tree
 * and use paths relative to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoolUtil.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/sound/SoundData.h"
#include "unit/paths/TempTree.h"
#include "unit/sound/OggFixture.h"

// The low bound is tested first and ends the check, so with min 3 and max 2 the value -1 gives 3
// and is not lowered to 2 afterwards. NaN fails both comparisons and comes back unchanged.
TEST(CoolUtil, BoundToClampsLowFirst) {
    struct Case {
        double v, min, max, expected;
    } cases[] = {
        {5, 0, 1, 1},
        {-2, 0, 1, 0},
        {0.5, 0, 1, 0.5},
        {1, 0, 1, 1},
        // min above max: below min gives min, anything else max.
        {-1, 3, 2, 3},
        {2.5, 3, 2, 3},
        {3, 3, 2, 2},
        {9, 3, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoolUtil::boundTo(c.v, c.min, c.max), c.expected) << c.v;
    EXPECT_TRUE(std::isnan(CoolUtil::boundTo(NAN, 0, 1)));
}

// The first argument is the end, which is left out, and the second is the start, zero by default.
// A start above the end gives an empty list, and an end at INT32_MAX must not make the counter
// overflow.
TEST(CoolUtil, NumberArrayCountsUpToMax) {
    EXPECT_EQ(CoolUtil::numberArray(4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(CoolUtil::numberArray(7, 5), (std::vector<int32_t>{5, 6}));
    EXPECT_TRUE(CoolUtil::numberArray(3, 5).empty());
    EXPECT_EQ(CoolUtil::numberArray(INT32_MAX, INT32_MAX - 2),
              (std::vector<int32_t>{INT32_MAX - 2, INT32_MAX - 1}));
}

// The text is trimmed as a whole before it is split, so blank lines at the end vanish while the
// one in the middle stays as an empty entry. A blank file still gives one empty string, not an
// empty list.
TEST(CoolUtil, CoolTextFileTrimsTheTextAndEachLine) {
    TempTree t;
    t.write("assets/data/crlf.txt", "first\r\n   second  \r\n\r\nfourth\r\n");
    t.write("assets/data/blank.txt", " \r\n\t \n");
    t.write("assets/week1/data/lib.txt", "a\nb");
    EXPECT_EQ(CoolUtil::coolTextFile("assets/data/crlf.txt"),
              (std::vector<std::string>{"first", "second", "", "fourth"}));
    EXPECT_EQ(CoolUtil::coolTextFile("assets/data/blank.txt"), std::vector<std::string>{""});
    // The library name before the colon is cut off and the rest is used as the path.
    EXPECT_EQ(CoolUtil::coolTextFile("week1:assets/week1/data/lib.txt"),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(CoolUtil::coolTextFile("assets/data/missing.txt"), FileError);
    EXPECT_THROW(CoolUtil::coolTextFile("assets/../../etc/passwd"), FileError);
    EXPECT_THROW(CoolUtil::coolTextFile("/etc/passwd"), FileError);
    // In the game folder, yet neither in assets/ nor in mods/: not reached through a link either.
    t.write("beside.txt", "not game data");
    // The link target is relative to the folder of the link, so it leads to beside.txt at the root
    // of the tree. The place the link leads to decides: this one is refused, while the later link
    // into mods/ is read.
    std::filesystem::create_symlink("../../beside.txt", "assets/data/beside.txt");
    EXPECT_THROW(CoolUtil::coolTextFile("assets/data/beside.txt"), FileError);
    t.write("mods/data/list.txt", "c");
    std::filesystem::create_symlink("../../mods/data/list.txt", "assets/data/modded.txt");
    EXPECT_EQ(CoolUtil::coolTextFile("assets/data/modded.txt"), std::vector<std::string>{"c"});
}

TEST(CoolUtil, DifficultyStringUpperCasesTheRowName) {
    PlayState::storyDifficulty = 1;
    EXPECT_EQ(CoolUtil::difficultyString(), "EVIL");
    EXPECT_EQ(CoolUtil::difficultyStuff[1][0].asString(), "Evil");
    PlayState::storyDifficulty = 0;
    EXPECT_EQ(CoolUtil::difficultyString(), "CANON");
    // Scripts can write the index and the table; neither may read outside it.
    for (int32_t bad : {2, -1, INT32_MAX}) {
        // The table has rows 0 and 1, so 2 is the first index past the end. All three values give
        // an empty string.
        PlayState::storyDifficulty = bad;
        EXPECT_EQ(CoolUtil::difficultyString(), "") << bad;
    }
    Dynamic saved = CoolUtil::difficultyStuff;
    CoolUtil::difficultyStuff = nullptr;
    PlayState::storyDifficulty = 0;
    EXPECT_EQ(CoolUtil::difficultyString(), "");
    CoolUtil::difficultyStuff = saved;
    PlayState::storyDifficulty = 1;
}

TEST(CoolUtil, PrecacheSoundLoadsOnceAndIgnoresUnknownSounds) {
    TempTree t;
    t.write("assets/sounds/dialogue.ogg", makeOgg(441, 1));
    t.write("assets/sounds/broken.ogg", "not audio");
    Assets::init();
    SoundCache::clear();
    CoolUtil::precacheSound("dialogue");
    auto first = Assets::cache.getSound("assets/sounds/dialogue.ogg");
    ASSERT_NE(first, nullptr);
    // With the file gone, a second load from disk would fail, so getting the same pointer back
    // proves that the sound came from the cache.
    std::filesystem::remove("assets/sounds/dialogue.ogg");
    CoolUtil::precacheSound("dialogue");
    EXPECT_EQ(Assets::cache.getSound("assets/sounds/dialogue.ogg"), first);
    CoolUtil::precacheSound("nothing");
    CoolUtil::precacheSound("broken");
    EXPECT_FALSE(Assets::cache.hasSound("assets/sounds/nothing.ogg"));
    EXPECT_FALSE(Assets::cache.hasSound("assets/sounds/broken.ogg"));
    // Drops the sound made for this test so that a later one does not find it in the cache.
    SoundCache::clear();
}

// Past the end of the table the number is 0, so week 2 gives week0, while a negative week is
// returned as it is. Without an entry of its own, the directory is "week" followed by the number.
TEST(WeekData, LookupsOverTheBuiltInTable) {
    struct Case {
        int32_t week;
        int32_t number;
        const char* directory;
    } cases[] = {
        {0, 0, "tutorial"},
        {1, 1, "week1"},
        {2, 0, "week0"},
        {-3, -3, "week-3"},
    };
    for (const auto& c : cases) {
        PlayState::storyWeek = c.week;
        EXPECT_EQ(WeekData::getWeekNumber(c.week), c.number) << c.week;
        EXPECT_EQ(WeekData::getCurrentWeekNumber(), c.number) << c.week;
        EXPECT_EQ(WeekData::getWeekDirectory(), c.directory) << c.week;
    }
    PlayState::storyWeek = 0;
    EXPECT_EQ(WeekData::songsNames[1][0].asString(), "The-Vornhallow");
    EXPECT_EQ(WeekData::weekResetName[0].asString(), "Tutorial");
    EXPECT_TRUE(WeekData::weekResetName[1].isNull());
}

TEST(WeekData, ReplacedTablesStayReadable) {
    Dynamic numbers = WeekData::weekNumber, dirs = WeekData::loadDirectory;
    // Covers three kinds of entry: 7 is used as it stands, 2.9 is cut to 2, and null falls back to
    // the index, so week 1 gives week1. With the whole table null the number is 0.
    WeekData::weekNumber = Dynamic::array({7, nullptr, 2.9});
    WeekData::loadDirectory = nullptr;
    EXPECT_EQ(WeekData::getWeekNumber(0), 7);
    EXPECT_EQ(WeekData::getWeekNumber(2), 2);
    PlayState::storyWeek = 1;
    EXPECT_EQ(WeekData::getWeekDirectory(), "week1");
    WeekData::weekNumber = nullptr;
    EXPECT_EQ(WeekData::getWeekNumber(1), 0);
    WeekData::weekNumber = numbers;
    WeekData::loadDirectory = dirs;
    PlayState::storyWeek = 0;
}
