/*
 * Computes the easing curves as stateless functions of progress and offers them by name through
 * one constant table. Most families have an In form, an Out form that mirrors it, and an InOut
 * form that joins two half-size copies at t = 0.5. The formulas expect t in 0..1 and do not clamp
 * it; FlxTween clamps its progress before calling one. A lookup by name scans the table, so a new
 * curve needs a row there as well as its function.
 */
#include "platform/tween/FlxEase.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr double PI = std::numbers::pi;
// Sets how far the back curves overshoot: with this value backIn dips to about -0.1 before it
// rises.
constexpr double BACK = 1.70158;
constexpr double ELASTIC_PERIOD = 0.4;
// With amplitude 1 the phase shift is a quarter period.
constexpr double ELASTIC_SHIFT = ELASTIC_PERIOD / 4;
} // namespace

namespace FlxEase {
double linear(double t) {
    return t;
}

// The power curves share one pattern: In is t to the power n, and Out is the same curve turned
// about the centre, so quadIn(0.5) is 0.25 and quadOut(0.5) is 0.75.
double quadIn(double t) {
    return t * t;
}
double quadOut(double t) {
    return -t * (t - 2);
}
double quadInOut(double t) {
    return t <= 0.5 ? 2 * t * t : 1 - 2 * (t - 1) * (t - 1);
}

double cubeIn(double t) {
    return t * t * t;
}
double cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}
// The factor 4 makes the halves meet: 4 * 0.5^3 = 0.5 on the left, 1 + 4 * (-0.5)^3 = 0.5 on the
// right. Quart needs 8 and quint 16 for the same reason.
double cubeInOut(double t) {
    if (t <= 0.5) return 4 * t * t * t;
    double u = t - 1;
    return 1 + 4 * u * u * u;
}

double quartIn(double t) {
    return t * t * t * t;
}
// u runs from -1 to 0. An even power of it is positive, so it is subtracted here, where the odd
// powers in cubeOut and quintOut are added.
double quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}
double quartInOut(double t) {
    if (t <= 0.5) return 8 * t * t * t * t;
    double u = t - 1;
    return 1 - 8 * u * u * u * u;
}

double quintIn(double t) {
    return t * t * t * t * t;
}
double quintOut(double t) {
    double u = t - 1;
    return 1 + u * u * u * u * u;
}
double quintInOut(double t) {
    if (t < 0.5) return 16 * t * t * t * t * t;
    double u = t - 1;
    return 1 + 16 * u * u * u * u * u;
}

// The trigonometric curves pin their endpoints: cos(pi / 2) is not exactly 0 in floating point.
double sineIn(double t) {
    return t >= 1 ? 1 : 1 - std::cos(PI / 2 * t);
}
double sineOut(double t) {
    return t >= 1 ? 1 : std::sin(PI / 2 * t);
}
double sineInOut(double t) {
    return t >= 1 ? 1 : -(std::cos(PI * t) - 1) / 2;
}

// A quarter circle: circIn(0.6) = 1 - sqrt(0.64) = 0.2. Beyond t = 1 the root's argument is
// negative and the result is NaN.
double circIn(double t) {
    return 1 - std::sqrt(1 - t * t);
}
double circOut(double t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
double circInOut(double t) {
    if (t <= 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    double u = 2 * t - 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

// The power alone gives 2^-10, about 0.001, at t = 0, so that end is pinned; at t = 1 it is
// exactly 1. expoOut needs the pin at the other end.
double expoIn(double t) {
    return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double expoOut(double t) {
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double expoInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}

// Negative until t is about 0.63, where (BACK + 1) * t reaches BACK; backIn(0.5) is about -0.088.
double backIn(double t) {
    return t * t * ((BACK + 1) * t - BACK);
}
double backOut(double t) {
    double u = t - 1;
    return 1 + u * u * ((BACK + 1) * u + BACK);
}
// The larger s strengthens the overshoot, since each half is drawn at half height. At u = 1 the
// second branch takes over with u = -1 and gives (-1 + 2) / 2 = 0.5.
double backInOut(double t) {
    constexpr double s = BACK * 1.525;
    double u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Four parabolas with n = d * d, so each arc meets its neighbour at height 1. At t = 2 / d the
// second arc gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one offset or constant
// alone opens a jump.
double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}
double bounceInOut(double t) {
    return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
}

// The exponential envelope leaves about 0.001 at the far end, so the endpoints are pinned.
double elasticIn(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double u = t - 1;
    return -(std::pow(2, 10 * u) * std::sin((u - ELASTIC_SHIFT) * (2 * PI) / ELASTIC_PERIOD));
}
double elasticOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2, -10 * t) * std::sin((t - ELASTIC_SHIFT) * (2 * PI) / ELASTIC_PERIOD) + 1;
}
// At u = 0 the wave is sin(-pi / 2) = -1, so the branches meet: 0.5 on the left and -0.5 + 1 on
// the right.
double elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double u = 2 * t - 1;
    double wave = std::sin((u - ELASTIC_SHIFT) * (2 * PI) / ELASTIC_PERIOD);
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * wave;
    return 0.5 * std::pow(2, -10 * u) * wave + 1;
}

double smoothStepInOut(double t) {
    return t * t * (3 - 2 * t);
}
// Stretches the first half of the S curve to the full range: t = 1 reads its midpoint 0.5 and
// doubles it to 1. smoothStepOut does the same with the second half.
double smoothStepIn(double t) {
    return 2 * smoothStepInOut(t / 2);
}
double smoothStepOut(double t) {
    return 2 * smoothStepInOut(t / 2 + 0.5) - 1;
}

// Unlike smoothStepInOut, its second derivative is also zero at both ends, so the acceleration
// starts and stops without a step.
double smootherStepInOut(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
double smootherStepIn(double t) {
    return 2 * smootherStepInOut(t / 2);
}
double smootherStepOut(double t) {
    return 2 * smootherStepInOut(t / 2 + 0.5) - 1;
}

std::span<const Named> all() {
    // Static storage keeps the returned span valid after the call. The size must match the rows:
    // too few rows would leave entries with an empty name and a null function.
    static constexpr std::array<Named, 37> table{{
        {"linear", linear},
        {"quadIn", quadIn},
        {"quadOut", quadOut},
        {"quadInOut", quadInOut},
        {"cubeIn", cubeIn},
        {"cubeOut", cubeOut},
        {"cubeInOut", cubeInOut},
        {"quartIn", quartIn},
        {"quartOut", quartOut},
        {"quartInOut", quartInOut},
        {"quintIn", quintIn},
        {"quintOut", quintOut},
        {"quintInOut", quintInOut},
        {"sineIn", sineIn},
        {"sineOut", sineOut},
        {"sineInOut", sineInOut},
        {"circIn", circIn},
        {"circOut", circOut},
        {"circInOut", circInOut},
        {"expoIn", expoIn},
        {"expoOut", expoOut},
        {"expoInOut", expoInOut},
        {"backIn", backIn},
        {"backOut", backOut},
        {"backInOut", backInOut},
        {"bounceIn", bounceIn},
        {"bounceOut", bounceOut},
        {"bounceInOut", bounceInOut},
        {"elasticIn", elasticIn},
        {"elasticOut", elasticOut},
        {"elasticInOut", elasticInOut},
        {"smoothStepIn", smoothStepIn},
        {"smoothStepOut", smoothStepOut},
        {"smoothStepInOut", smoothStepInOut},
        {"smootherStepIn", smootherStepIn},
        {"smootherStepOut", smootherStepOut},
        {"smootherStepInOut", smootherStepInOut},
    }};
    return table;
}

// The match is exact and case-sensitive. A null result must not be called, though a tween given a
// null ease simply runs linearly.
EaseFunction byName(std::string_view name) {
    for (const auto& e : all())
        if (e.name == name) return e.fn;
    return nullptr;
}
} // namespace FlxEase
