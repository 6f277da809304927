/*
 * Converts doubles and text to numbers and does 32-bit arithmetic with chosen overflow behaviour.
 * The double-to-int functions differ only in how they drop the fraction, then share saturate(),
 * which holds the one cast. Both text readers skip blanks and take the longest numeric prefix:
 * parseInt builds the value digit by digit, while parseFloat only measures the prefix and leaves
 * the conversion to strtod.
 */
#include "platform/util/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

static int32_t saturate(double v) {
    // NaN fails both comparisons below and would reach the cast, so it has to be caught first.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t stdInt(double v) {
    return saturate(std::trunc(v));
}
int32_t floorInt(double v) {
    return saturate(std::floor(v));
}
int32_t ceilInt(double v) {
    return saturate(std::ceil(v));
}
int32_t roundInt(double v) {
    // Halves go up for negatives too: -2.5 becomes floor(-2.0), which is -2, while 2.5 becomes 3.
    return saturate(std::floor(v + 0.5));
}

int32_t imod(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return 0; // INT_MIN % -1 traps
    return a % b;
}

int32_t wrapAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps by definition, where signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t saturatingAdd(int32_t a, int32_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

static bool blank(char c) {
    return (c >= 9 && c <= 13) || c == 32;
}

std::optional<int32_t> parseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        size_t j = i + 2;
        uint32_t v = 0;
        bool any = false;
        for (; j < s.size(); ++j) {
            char c = s[j];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // Digits past the eighth push the oldest bits out, so hex wraps where decimal
            // saturates: "0xFFFFFFFF" reads as -1.
            v = (v << 4) | static_cast<uint32_t>(d);
            any = true;
        }
        if (!any) return 0; // "0x" alone reads the zero
        int32_t r = static_cast<int32_t>(v);
        return neg ? wrapMul(r, -1) : r;
    }
    int64_t v = 0;
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        // Accumulation stops once v reaches ten digits and more, far below the int64 limit and
        // already past int32, so the clamp still gives the right end: "99999999999999" reads as
        // 2147483647.
        if (v < 10000000000LL) v = v * 10 + (s[i] - '0');
    }
    if (!any) return std::nullopt;
    if (neg) v = -v;
    v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(v);
}

double parseFloat(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // Digits on either side of the point count, so ".5" and "5." both read, but "." and "-" do
    // not.
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
        // The exponent is taken only when a digit follows it; "2e+" reads as 2.
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            i = j;
        }
    }
    // strtod needs a terminated string, which a view does not promise. Passing only the scanned
    // prefix also keeps it from reading hex: "0x10" arrives as "0".
    std::string text(s.substr(start, i - start));
    return std::strtod(text.c_str(), nullptr);
}

namespace FlxMath {
double roundDecimal(double v, int precision) {
    double mult = std::pow(10.0, precision);
    return std::floor(v * mult + 0.5) / mult;
}
double bound(double v, double min, double max) {
    // A NaN v comes out as max when min <= max, because std::min returns its first argument when
    // the comparison fails.
    return std::max(min, std::min(max, v));
}
double lerp(double a, double b, double t) {
    return a + t * (b - a);
}
double remapToRange(double v, double s1, double e1, double s2, double e2) {
    return s2 + (v - s1) * ((e2 - s2) / (e1 - s1));
}
} // namespace FlxMath
