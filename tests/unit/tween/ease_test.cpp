/*
 * Checks the easing curves in three layers. Each registered curve must start at 0, end at 1 and be
 * found by its name. Within a family, the out and in-out forms must have the right symmetry with
 * respect to the in form. Fixed sample values then pin down the actual shapes, which the first two
 * layers cannot tell apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/tween/FlxEase.h"

namespace {

// Groups the three forms of one curve so that a loop can compare them; the name is used only in
// failure messages.
struct Family {
    const char* name;
    EaseFunction in, out, inOut;
};

// Kept by hand beside FlxEase::all(). A family added only there would miss the symmetry checks,
// but it would break the count of 37 names below.
const Family FAMILIES[] = {
    {"quad", FlxEase::quadIn, FlxEase::quadOut, FlxEase::quadInOut},
    {"cube", FlxEase::cubeIn, FlxEase::cubeOut, FlxEase::cubeInOut},
    {"quart", FlxEase::quartIn, FlxEase::quartOut, FlxEase::quartInOut},
    {"quint", FlxEase::quintIn, FlxEase::quintOut, FlxEase::quintInOut},
    {"sine", FlxEase::sineIn, FlxEase::sineOut, FlxEase::sineInOut},
    {"circ", FlxEase::circIn, FlxEase::circOut, FlxEase::circInOut},
    {"expo", FlxEase::expoIn, FlxEase::expoOut, FlxEase::expoInOut},
    {"back", FlxEase::backIn, FlxEase::backOut, FlxEase::backInOut},
    {"bounce", FlxEase::bounceIn, FlxEase::bounceOut, FlxEase::bounceInOut},
    {"elastic", FlxEase::elasticIn, FlxEase::elasticOut, FlxEase::elasticInOut},
    {"smoothStep", FlxEase::smoothStepIn, FlxEase::smoothStepOut, FlxEase::smoothStepInOut},
    {"smootherStep", FlxEase::smootherStepIn, FlxEase::smootherStepOut, FlxEase::smootherStepInOut},
};

} // namespace

TEST(FlxEase, EveryCurveRunsFromZeroToOneAndIsFoundByItsName) {
    std::set<std::string> names;
    for (const auto& e : FlxEase::all()) {
        names.insert(std::string(e.name));
        EXPECT_NEAR(e.fn(0), 0, 1e-12) << e.name;
        EXPECT_NEAR(e.fn(1), 1, 1e-12) << e.name;
        // Compares function pointers, so two names whose entries were swapped in the lookup would
        // fail even if both curves have correct end points.
        EXPECT_EQ(FlxEase::byName(e.name), e.fn) << e.name;
    }
    // The set drops repeats, so a duplicated name lowers the count as surely as a missing one: 1 +
    // 12 * 3 = 37.
    EXPECT_EQ(names.size(), 37u); // linear and 12 families of three
    // Lookup is case-sensitive and needs the full name; an unknown one gives null, so callers have
    // to check the result.
    EXPECT_EQ(FlxEase::byName("quadinout"), nullptr);
    EXPECT_EQ(FlxEase::byName("quad"), nullptr);
}

// Out is In mirrored, and every InOut is point-symmetric about (0.5, 0.5): a sign or constant slip in any of
// the 36 formulas breaks one of the two.
TEST(FlxEase, OutMirrorsInAndInOutIsSymmetric) {
    for (const auto& f : FAMILIES) {
        for (int i = 0; i <= 20; ++i) {
            // Exact mirrored inputs: circInOut is vertical at 0.5, so a rounding in t would show.
            double t = i / 20.0, mirrored = (20 - i) / 20.0;
            // For quad at t = 0.25 the mirrored input is 0.75: out gives 0.4375, and 1 - 0.75 *
            // 0.75 is the same.
            EXPECT_NEAR(f.out(t), 1 - f.in(mirrored), 1e-9) << f.name << " at " << t;
            EXPECT_NEAR(f.inOut(mirrored), 1 - f.inOut(t), 1e-9) << f.name << " at " << t;
        }
        EXPECT_NEAR(f.inOut(0.5), 0.5, 1e-12) << f.name;
    }
}

// Symmetry alone would accept a whole family built on the wrong power, such as cubes under the
// quad names. Known values catch that: quadInOut at 0.25 is 2 * 0.0625 = 0.125, and cubeInOut at
// 0.75 is 1 - 4 * 0.015625 = 0.9375. The back and elastic rows also show that a curve may leave
// the range 0 to 1 on its way, so callers must not rely on it as a bound.
TEST(FlxEase, MidpointsOfTheStandardCurves) {
    struct Case {
        EaseFunction fn;
        double t, expected;
        const char* what;
    } cases[] = {
        {FlxEase::linear, 0.3, 0.3, "linear"},
        {FlxEase::quadIn, 0.5, 0.25, "quadIn"},
        {FlxEase::quadOut, 0.5, 0.75, "quadOut"},
        {FlxEase::quadInOut, 0.25, 0.125, "quadInOut"},
        {FlxEase::cubeInOut, 0.75, 0.9375, "cubeInOut"},
        {FlxEase::quartInOut, 0.25, 0.03125, "quartInOut"},
        {FlxEase::quintIn, 0.5, 0.03125, "quintIn"},
        {FlxEase::sineIn, 0.5, 1 - std::sqrt(0.5), "sineIn"},
        {FlxEase::circOut, 0.5, std::sqrt(0.75), "circOut"},
        {FlxEase::expoOut, 0.5, 0.96875, "expoOut"},
        {FlxEase::backIn, 0.5, -0.0876975, "backIn dips below 0"},
        {FlxEase::bounceOut, 0.5, 0.765625, "bounceOut"},
        {FlxEase::elasticOut, 0.2, 1.25, "elasticOut overshoots"},
        {FlxEase::smoothStepInOut, 0.25, 0.15625, "smoothStepInOut"},
        {FlxEase::smoothStepIn, 0.5, 0.3125, "smoothStepIn"},
        {FlxEase::smootherStepInOut, 0.25, 0.103515625, "smootherStepInOut"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.fn(c.t), c.expected, 1e-7) << c.what;
}
