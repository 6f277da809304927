#pragma once
// Number conversions that are defined for every input: NaN maps to 0, infinities and out-of-range values
// saturate. A chart with a tempo of 0 sends infinities through here, and a raw cast would be undefined.
#include <cstdint>
#include <optional>
#include <string_view>

int32_t stdInt(double v); // toward zero
int32_t floorInt(double v);
int32_t ceilInt(double v);
int32_t roundInt(double v); // floor(v + 0.5): halves go up

// 0 when b is 0, else the truncating remainder.
int32_t imod(int32_t a, int32_t b);
int32_t wrapAdd(int32_t a, int32_t b);
// Held at the type's limits instead of wrapping: for counters, where a wrapped total reads as nonsense.
int32_t saturatingAdd(int32_t a, int32_t b);
int32_t wrapMul(int32_t a, int32_t b);

// The runtime's parseInt: leading blanks, a sign, hex after "0x", else decimal digits up to the first other
// character (saturating). Null when no digit is found.
std::optional<int32_t> parseInt(std::string_view s);
// Decimal only, with an optional fraction and exponent; NaN when nothing reads. Rejects "inf", "nan" and hex.
double parseFloat(std::string_view s);

namespace FlxMath {
double roundDecimal(double v, int precision);
double bound(double v, double min, double max);
double lerp(double a, double b, double t);
double remapToRange(double v, double start1, double stop1, double start2, double stop2);
} // namespace FlxMath
