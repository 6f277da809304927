#pragma once
// The pure rules of judging a song: hit window, grades, accuracy and rating, spawn window, the time text and
// the health-bar colours. The gameplay screen applies them; tests call them directly.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"

namespace Judgement {

// A player note can be hit from half a window early to a whole window late (both ends open).
bool canBeHit(double strumTime, double songPosition, double safeZone);
// The window has passed.
bool isTooLate(double strumTime, double songPosition, double safeZone);

struct Grade {
    const char* name;
    int32_t score;
};
// noteDiff = |strumTime - songPosition + 8|: a hit 8 ms after the note's time is dead centre.
double noteDiff(double strumTime, double songPosition);
Grade grade(double noteDiff, double safeZone);

// score / ((hits + misses) * 350); NaN when nothing was judged, raised to 0 when negative.
double accuracy(int32_t score, int32_t hits, int32_t misses);
// The rating row for an accuracy: "?" for NaN; the last row at 1 and above (accuracy capped to 1); else the
// first row up to the second-last whose bound is above it; `keep` when none is.
struct Rating {
    double percent;
    std::string name;
    bool isNull = false; // the kept name was null
};
Rating rate(double accuracy, const Dynamic& table, const Rating& keep);

// Notes enter play this many ms before their time: 1500, stretched for charts slower than 1.
double spawnWindow(double roundedSpeed);

// "m:ss" of the time left; "0:00" for a song without length.
std::string timeLeftText(double songLength, double curTime);

// 0xFF000000 + r*65536 + g*256 + b, each clamped to 0..255, a missing entry 0.
uint32_t healthBarColour(const std::vector<int>& rgb);

// A callback result as a number: numbers as they are, Bool as 1/0, a String read from its start.
double numericReading(const Dynamic& v);
// The combined result of the scripts equals Function_Stop (null never does).
bool isStop(const Dynamic& result);

} // namespace Judgement
