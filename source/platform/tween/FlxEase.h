#pragma once
// Easing curves for tweens: each maps progress t in 0..1 to an eased value, 0 at t = 0 and 1 at t = 1 (back
// and elastic overshoot in between). Names are the ones game code and scripts use.
#include <span>
#include <string_view>

using EaseFunction = double (*)(double t);

namespace FlxEase {
double linear(double t);

double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubeIn(double t);
double cubeOut(double t);
double cubeInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double circIn(double t);
double circOut(double t);
double circInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double backIn(double t); // overshoot 1.70158
double backOut(double t);
double backInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
double elasticIn(double t); // amplitude 1, period 0.4
double elasticOut(double t);
double elasticInOut(double t);
double smoothStepIn(double t);
double smoothStepOut(double t);
double smoothStepInOut(double t);
double smootherStepIn(double t);
double smootherStepOut(double t);
double smootherStepInOut(double t);

struct Named {
    std::string_view name;
    EaseFunction fn;
};
// Every curve above under its exact name ("quadInOut"), linear first; the scripting bridge builds its own
// lookup from this.
std::span<const Named> all();
// The curve with this exact name, or nullptr.
EaseFunction byName(std::string_view name);
} // namespace FlxEase
