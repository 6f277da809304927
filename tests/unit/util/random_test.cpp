/*
 * Draws from FlxRandom and checks that equal seeds give equal sequences, that integer ranges
 * include both ends while float ranges leave out the upper one, and that bool_ takes its chance in
 * percent.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/app/FlxG.h"
#include "platform/util/FlxRandom.h"

TEST(FlxRandom, ASeedRepeatsItsDraws) {
    FlxRandom a(1234), b(99);
    // Reseeding must restart the generator completely, or b would not follow a draw for draw.
    b.setSeed(1234);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.int_(0, 1000), b.int_(0, 1000));
        EXPECT_EQ(a.float_(-5, 5), b.float_(-5, 5));
    }
    EXPECT_EQ(a.initialSeed(), 1234u);
    EXPECT_NE(FlxRandom().initialSeed(), FlxRandom(0).initialSeed());
}

TEST(FlxRandom, IntIncludesBothEndsInEitherOrder) {
    FlxG::random.setSeed(7);
    struct Case {
        int min, max;
    } cases[] = {{1, 2}, {1, 3}, {22, 26}, {3, 1}, {0, 0}, {-5, -5}, {INT32_MIN, INT32_MAX}};
    for (auto c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = FlxG::random.int_(c.min, c.max);
            ASSERT_GE(v, std::min(c.min, c.max));
            ASSERT_LE(v, std::max(c.min, c.max));
            seen.insert(v);
        }
        long span = std::labs(static_cast<long>(c.max) - c.min);
        if (span < 10) {
            // Only narrow ranges can be expected to show every value in 400 draws: 22 to 26 must
            // give all five.
            EXPECT_EQ(seen.size(), static_cast<size_t>(span + 1)) << c.min << ".." << c.max;
        }
    }
}

TEST(FlxRandom, FloatIsHalfOpenAndBoolFollowsTheChance) {
    FlxRandom r(42);
    for (int i = 0; i < 2000; ++i) {
        double v = r.float_(0.1, 0.2);
        ASSERT_GE(v, 0.1);
        ASSERT_LT(v, 0.2);
    }
    EXPECT_EQ(r.float_(3, 3), 3);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(r.bool_(0));
        EXPECT_TRUE(r.bool_(100));
        hits += r.bool_(25);
    }
    // 25 percent of 2000 is 500, and the margin of 100 is about five standard deviations.
    EXPECT_NEAR(hits, 500, 100);
}
