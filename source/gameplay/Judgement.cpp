/*
 * Plain functions that keep no state between calls. grade() turns a noteDiff() distance into
 * points, accuracy() sets a score against the top grade's 350 for each hit or miss, and rate()
 * gives that fraction a name. The rest cover timing windows, display values and script results.
 */
#include "gameplay/Judgement.h"

#include <cmath>

#include "gameplay/ScriptHost.h"
#include "platform/reflect/Conv.h"
#include "platform/util/Numbers.h"

namespace Judgement {

bool canBeHit(double strumTime, double songPosition, double safeZone) {
    // With a safeZone of 160 at position 1000, strum times above 840 and below 1080 pass.
    return strumTime > songPosition - safeZone && strumTime < songPosition + safeZone * 0.5;
}

bool isTooLate(double strumTime, double songPosition, double safeZone) {
    return strumTime < songPosition - safeZone;
}

double noteDiff(double strumTime, double songPosition) {
    return std::abs(strumTime - songPosition + 8);
}

Grade grade(double diff, double safeZone) {
    // For a safeZone of 160 the bounds are 144, 120 and 40. They are strict, so a diff of exactly
    // 40 still earns 350.
    if (diff > safeZone * 0.9) return {"shit", 50};
    if (diff > safeZone * 0.75) return {"bad", 100};
    if (diff > safeZone * 0.25) return {"good", 200};
    return {"sick", 350};
}

double accuracy(int32_t score, int32_t hits, int32_t misses) {
    double pct = static_cast<double>(score) / ((static_cast<double>(hits) + misses) * 350);
    if (!std::isnan(pct) && pct < 0) pct = 0;
    return pct;
}

Rating rate(double pct, const Dynamic& table, const Rating& keep) {
    // NaN fails every comparison below and would end up with the kept name, so it is caught first.
    if (std::isnan(pct)) return {pct, "?"};
    size_t rows = table.size();
    if (pct >= 1) {
        Dynamic last = rows ? table.at(rows - 1).at(0) : Dynamic();
        return {1, last.asString(), last.isNull()};
    }
    // The last row is left out because it is reserved for 1 and above.
    for (size_t i = 0; i + 1 < rows; ++i) {
        Dynamic row = table.at(i);
        if (row.at(1).asFloat() > pct) return {pct, row.at(0).asString(), row.at(0).isNull()};
    }
    return {pct, keep.name, keep.isNull};
}

double spawnWindow(double roundedSpeed) {
    double window = 1500;
    if (roundedSpeed < 1) window /= roundedSpeed;
    return window;
}

std::string timeLeftText(double songLength, double curTime) {
    if (!(songLength > 0)) return "0:00";
    // 61500 ms left floors to 61 seconds and reads "1:01".
    int32_t secs = floorInt((songLength - curTime) / 1000);
    if (secs < 0) secs = 0;
    std::string s = std::to_string(secs % 60);
    if (s.size() < 2) s = "0" + s;
    return std::to_string(secs / 60) + ":" + s;
}

uint32_t healthBarColour(const std::vector<int>& rgb) {
    uint32_t c = 0xFF000000u;
    for (size_t i = 0; i < 3; ++i) {
        int v = i < rgb.size() ? rgb[i] : 0;
        // Clamping before the shift keeps one channel from carrying into its neighbour.
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        c += static_cast<uint32_t>(v) << (8 * (2 - i));
    }
    return c;
}

double numericReading(const Dynamic& v) {
    return Conv::toFloat(v);
}

bool isStop(const Dynamic& result) {
    return !result.isNull() && numericReading(result) == ScriptHost::Function_Stop;
}

} // namespace Judgement
