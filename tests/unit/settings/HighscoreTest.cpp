// Best scores and ratings, and how they live in the main save slot.
#include <cmath>
#include <gtest/gtest.h>

#include "SaveHome.h"
#include "core/Highscore.h"
#include "platform/util/Trace.h"

namespace {

struct Highscores : ::testing::Test {
    SaveHome save;
    void SetUp() override {
        Highscore::songScores.clear();
        Highscore::songRating.clear();
    }
    void TearDown() override {
        Highscore::songScores.clear();
        Highscore::songRating.clear();
    }
    int32_t score(const std::string& key) { return Highscore::songScores.at(key); }
    double rating(const std::string& key) { return Highscore::songRating.at(key); }
};

TEST_F(Highscores, OnlyABetterScoreReplacesTheBestAndTakesItsRating) {
    Highscore::saveScore("Tutorial", 500, 0, 91.5);
    EXPECT_EQ(score("Tutorial"), 500);
    EXPECT_EQ(rating("Tutorial"), 91.5);
    Highscore::saveScore("Tutorial", 500, 0, 99); // equal is not better
    Highscore::saveScore("Tutorial", 400, 0, 99);
    EXPECT_EQ(score("Tutorial"), 500);
    EXPECT_EQ(rating("Tutorial"), 91.5);
    Highscore::saveScore("Tutorial", 600); // no rating given: the old one stays
    EXPECT_EQ(score("Tutorial"), 600);
    EXPECT_EQ(rating("Tutorial"), 91.5);

    Highscore::saveScore("Tutorial", 10, 1, 0); // a rating of exactly 0 counts
    EXPECT_EQ(rating("Tutorial-evil"), 0);
    Highscore::saveScore("Bopeebo", 10, 1, std::nan(""));
    EXPECT_EQ(score("Bopeebo-evil"), 10);
    EXPECT_FALSE(Highscore::songRating.count("Bopeebo-evil"));

    // Every change went straight to disk.
    Dynamic disk = save.onDisk("tembra");
    EXPECT_EQ(disk["songScores"]["Tutorial"].asInt(), 600);
    EXPECT_EQ(disk["songRating"]["Tutorial"].asFloat(), 91.5);
}

TEST_F(Highscores, ReadingAnUnplayedKeyStoresZeroAndWeeksHaveTheirOwnKeys) {
    EXPECT_EQ(Highscore::getScore("Unplayed", 1), 0);
    EXPECT_EQ(Highscore::getRating("Unplayed", 1), 0);
    EXPECT_EQ(save.onDisk("tembra")["songScores"]["Unplayed-evil"].asInt(), 0);
    EXPECT_TRUE(save.onDisk("tembra")["songRating"].has("Unplayed-evil"));

    EXPECT_EQ(Highscore::getWeekScore(1, 1), 0);
    EXPECT_TRUE(Highscore::songScores.count("week1-evil"));
    Highscore::saveWeekScore(); // week 1, score 0, difficulty 0: stored because absent
    EXPECT_EQ(score("week1"), 0);
    Highscore::saveWeekScore(1, 300, 0);
    Highscore::saveWeekScore(1, 200, 0);
    EXPECT_EQ(Highscore::getWeekScore(1, 0), 300);
    EXPECT_FALSE(Highscore::songRating.count("week1")); // weeks never get a rating
}

TEST_F(Highscores, ResetsClearOneDifficulty) {
    Highscore::saveScore("Tutorial", 700, 1, 80);
    Highscore::saveScore("Tutorial", 900, 0, 95);
    Highscore::saveWeekScore(1, 1000, 0);
    Highscore::resetSong("Tutorial", 1);
    EXPECT_EQ(score("Tutorial-evil"), 0);
    EXPECT_EQ(rating("Tutorial-evil"), 0);
    EXPECT_EQ(score("Tutorial"), 900);
    Highscore::resetWeek(1, 0);
    EXPECT_EQ(score("week1"), 0);
    EXPECT_EQ(rating("Tutorial"), 95);
}

TEST_F(Highscores, LoadTakesTheSavedTablesAndSurvivesDamage) {
    FlxG::save.data.set("autosave", "chart text");
    Highscore::saveScore("Tutorial", 500, 0, 91.5);
    save.restart();
    Highscore::songScores.clear();
    Highscore::songRating.clear();
    Highscore::load();
    EXPECT_EQ(score("Tutorial"), 500);
    EXPECT_EQ(rating("Tutorial"), 91.5);

    // Only the scores saved: the ratings stay as they were.
    Highscore::songRating.clear();
    FlxG::save.data.recordPtr()->remove("songRating");
    Highscore::load();
    EXPECT_TRUE(Highscore::songRating.empty());

    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // A table that is not a table is ignored; a damaged entry reads as 0; the other keys of the slot stay.
    FlxG::save.data.set("songScores", "oops");
    Highscore::load();
    EXPECT_EQ(score("Tutorial"), 500);
    FlxG::save.data.set("songScores",
                        Dynamic::record({{"Tutorial", "x"}, {"Bopeebo", 3.0}, {"Fresh", Dynamic::array()}}));
    Highscore::load();
    setTraceSink(nullptr);
    EXPECT_EQ(score("Tutorial"), 0);
    EXPECT_EQ(score("Bopeebo"), 3);
    EXPECT_EQ(score("Fresh"), 0);
    EXPECT_EQ(lines.size(), 3u);
    Highscore::saveScore("Bopeebo", 10);
    EXPECT_EQ(save.onDisk("tembra")["autosave"].asString(), "chart text");
}

} // namespace
