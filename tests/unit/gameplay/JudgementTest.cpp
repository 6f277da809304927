// The pure rules of judging: window, grades at their edges, accuracy and rating rows, spawn window, time
// text and health-bar colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/Judgement.h"
#include "gameplay/PlayState.h"

namespace {
// Ten frames at 60 a second: 10 / 60 * 1000 ms.
constexpr double Z = 166.66666666666666; // the default window, 10 safe frames
}

// For a note at 1000 the window runs from 1000 - 83.33 = 916.67 to 1000 + 166.67 = 1166.67. Being
// too early is neither hittable nor late, so a note that cannot be hit may still become so.
TEST(Judgement, HitWindowOpensHalfAWindowEarlyAndClosesAWholeWindowLate) {
    struct Case {
        double pos;
        bool hit, late;
    };
    // A note at 1000: both ends are open.
    for (auto c : {Case{916, false, false}, Case{916.7, true, false}, Case{1000, true, false},
                   Case{1166, true, false}, Case{1166.7, false, true}, Case{1167, false, true}}) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(Judgement::canBeHit(1000, c.pos, Z), c.hit);
        EXPECT_EQ(Judgement::isTooLate(1000, c.pos, Z), c.late);
    }
}

TEST(Judgement, GradesByOffsetAroundTheEightMillisecondCentre) {
    struct Case {
        double late; // ms after the note's time (negative: early)
        const char* grade;
        int score;
    };
    // The distance is measured from 8 ms after the note: 45 late gives 37 and 40 early gives 48.
    // The top grade reaches to a quarter of the window, 41.67, the next to three quarters, 125,
    // and the third to nine tenths, 150. So 133 late is exactly 125 and still good, while 133.1 is
    // bad.
    for (auto c :
         {Case{8, "sick", 350}, Case{45, "sick", 350}, Case{49.66, "sick", 350}, Case{49.67, "good", 200},
          Case{60, "good", 200}, Case{130, "good", 200}, Case{133, "good", 200}, Case{133.1, "bad", 100},
          Case{140, "bad", 100}, Case{158, "bad", 100}, Case{158.1, "shit", 50}, Case{160, "shit", 50},
          Case{-33.66, "sick", 350}, Case{-40, "good", 200}, Case{-83, "good", 200}}) {
        SCOPED_TRACE(c.late);
        double diff = Judgement::noteDiff(1000, 1000 + c.late);
        auto g = Judgement::grade(diff, Z);
        EXPECT_STREQ(g.name, c.grade);
        EXPECT_EQ(g.score, c.score);
    }
    EXPECT_DOUBLE_EQ(Judgement::noteDiff(1000, 1045), 37);
    EXPECT_DOUBLE_EQ(Judgement::noteDiff(1000, 960), 48);
}

TEST(Judgement, RatingRowsFromAccuracy) {
    const Dynamic& table = PlayState::ratingStuff;
    // Handed in as the current rating, so that its name can be kept when no row applies.
    const Judgement::Rating keep{0, "kept"};
    struct Case {
        int score, hits, misses;
        const char* name;
        int shownPercent;
    };
    for (auto c :
         {Case{690, 2, 1, "Good Enough", 65}, Case{3500, 10, 0, "OVERPOWER!!", 100},
          Case{-10, 0, 1, "Worst host ever!", 0}, Case{100, 1, 0, "Try again", 28},
          Case{3115, 10, 0, "EVIL", 89}, Case{3150, 10, 0, "MONSTER", 90}, Case{3499, 10, 0, "MONSTER", 99},
          Case{2428, 10, 0, "Bloody!", 69}, Case{245, 1, 0, "GREAT!", 70}, Case{10, 0, 0, "OVERPOWER!!", 100},
          Case{-10, 0, 0, "Worst host ever!", 0}}) {
        SCOPED_TRACE(c.name);
        // Accuracy is the score divided by 350 for each hit and miss, kept within 0 and 1. For
        // example, 690 / (3 * 350) = 0.657, shown as 65. With nothing judged, a positive score
        // gives 1 and a negative one 0.
        auto r = Judgement::rate(Judgement::accuracy(c.score, c.hits, c.misses), table, keep);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(static_cast<int>(std::floor(r.percent * 100)), c.shownPercent);
    }
    // Nothing judged yet.
    auto none = Judgement::rate(Judgement::accuracy(0, 0, 0), table, keep);
    EXPECT_EQ(none.name, "?");
    // Zero divided by zero remains NaN, and the name "?" stands for it.
    EXPECT_TRUE(std::isnan(none.percent));
    // A table whose bounds are all passed keeps the name it had.
    Dynamic low =
        Dynamic::array({Dynamic::array({"a", 0.1}), Dynamic::array({"b", 0.2}), Dynamic::array({"top", 1})});
    // 0.5 is past the bounds 0.1 and 0.2, and the last row is not given for it although its bound
    // is 1.
    EXPECT_EQ(Judgement::rate(0.5, low, keep).name, "kept");
    EXPECT_EQ(Judgement::rate(0.05, low, keep).name, "a");
}

TEST(Judgement, SpawnWindowTimeTextAndBarColours) {
    // The window widens for speeds below 1, as 1500 / 0.5 = 3000, but does not shrink for faster
    // ones.
    EXPECT_DOUBLE_EQ(Judgement::spawnWindow(1), 1500);
    EXPECT_DOUBLE_EQ(Judgement::spawnWindow(2), 1500);
    EXPECT_DOUBLE_EQ(Judgement::spawnWindow(0.5), 3000);

    EXPECT_EQ(Judgement::timeLeftText(185000, 0), "3:05");
    // Part seconds are dropped, so a single millisecond left reads as zero. A position past the
    // end and a length that is NaN read the same.
    EXPECT_EQ(Judgement::timeLeftText(185000, 184999), "0:00");
    EXPECT_EQ(Judgement::timeLeftText(185000, 200000), "0:00");
    EXPECT_EQ(Judgement::timeLeftText(60000, 0), "1:00");
    EXPECT_EQ(Judgement::timeLeftText(0, 0), "0:00");
    EXPECT_EQ(Judgement::timeLeftText(std::numeric_limits<double>::quiet_NaN(), 0), "0:00");

    // The three parts fill red, green and blue under a full alpha: 49, 176 and 209 are 31, B0 and
    // D1 in hexadecimal. Values outside 0 to 255 are held at the nearer end, and missing parts
    // count as 0.
    EXPECT_EQ(Judgement::healthBarColour({49, 176, 209}), 0xFF31B0D1u);
    EXPECT_EQ(Judgement::healthBarColour({300, -5, 7}), 0xFFFF0007u);
    EXPECT_EQ(Judgement::healthBarColour({1, 2}), 0xFF010200u);
    EXPECT_EQ(Judgement::healthBarColour({}), 0xFF000000u);
}

TEST(Judgement, OnlyAStopResultStops) {
    // The value 1 counts whether it arrives as a whole number, a decimal or text. Null, 0 and
    // other text let things continue.
    EXPECT_TRUE(Judgement::isStop(Dynamic(1)));
    EXPECT_TRUE(Judgement::isStop(Dynamic(1.0)));
    EXPECT_TRUE(Judgement::isStop(Dynamic("1")));
    EXPECT_FALSE(Judgement::isStop(Dynamic()));
    EXPECT_FALSE(Judgement::isStop(Dynamic(0)));
    EXPECT_FALSE(Judgement::isStop(Dynamic("stop")));
}
