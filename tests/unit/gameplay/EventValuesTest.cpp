// The readings of chart event values: whole numbers, decimal numbers and the screen-shake pair.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "gameplay/EventValues.h"

// Reading stops at the first character that does not fit, so "12abc" gives 12 and "1.9" gives 1. A
// leading zero does not mean octal, 0x does mean hexadecimal, and a value too large for 32 bits is
// held at the maximum. Text without a leading number gives no value, which differs from a plain 0.
TEST(EventValues, WholeNumbers) {
    struct Row {
        const char* text;
        std::optional<int32_t> want;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"1", 1},
        {"2", 2},
        {"-3", -3},
        {"+4", 4},
        {"12abc", 12},
        {"010", 10},
        {"0x1F", 31},
        {"0X10", 16},
        {"  7", 7},
        {"1.9", 1},
        {"5 apples", 5},
        {"0", 0},
        {"99999999999", INT32_MAX},
    };
    for (const Row& r : rows)
        EXPECT_EQ(EventValues::integer(r.text), r.want) << '"' << r.text << '"';
}

TEST(EventValues, DecimalNumbers) {
    struct Row {
        const char* text;
        double want; // NaN: nothing reads
    };
    // Hexadecimal is not read here: "0x10" stops at the x and gives 0. The words "inf" and "nan"
    // count as unreadable.
    const Row rows[] = {
        {"", NAN},     {"x", NAN}, {"inf", NAN}, {"nan", NAN},     {"0.015", 0.015},
        {"1.5x", 1.5}, {"-2", -2}, {"500", 500}, {".5", 0.5},      {"1e2", 100},
        {"0x10", 0},   {" 3", 3},  {"0", 0},     {"-0.25", -0.25},
    };
    for (const Row& r : rows) {
        double got = EventValues::number(r.text);
        // NaN is unequal to itself, so it needs its own check.
        if (std::isnan(r.want))
            EXPECT_TRUE(std::isnan(got)) << '"' << r.text << "\" gave " << got;
        else
            EXPECT_DOUBLE_EQ(got, r.want) << '"' << r.text << '"';
    }
}

TEST(EventValues, ShakePairs) {
    struct Row {
        const char* text;
        double duration, intensity;
        bool shakes;
    };
    // A part that is missing or unreadable counts as 0, and a third part is ignored. A shake needs
    // a duration above 0 and an intensity other than 0, so "2, -0.05" still shakes while "-1, 0.1"
    // does not.
    const Row rows[] = {
        {"1, 0.1", 1, 0.1, true},
        {"0.5,0.02", 0.5, 0.02, true},
        {"1", 1, 0, false},
        {"", 0, 0, false},
        {"0, 0.1", 0, 0.1, false},
        {"-1, 0.1", -1, 0.1, false},
        {"2, -0.05", 2, -0.05, true},
        {"a, b", 0, 0, false},
        {" 1 , 0.3 , 9", 1, 0.3, true},
    };
    for (const Row& r : rows) {
        auto s = EventValues::shake(r.text);
        EXPECT_DOUBLE_EQ(s.duration, r.duration) << '"' << r.text << '"';
        EXPECT_DOUBLE_EQ(s.intensity, r.intensity) << '"' << r.text << '"';
        EXPECT_EQ(s.shakes(), r.shakes) << '"' << r.text << '"';
    }
}
