#pragma once
// Chart event values are text. The built-in events read them with these: a whole number (decimal, or hex
// after "0x"), a decimal number, and the "duration, intensity" pair of a screen shake.
#include <cstdint>
#include <optional>
#include <string_view>

namespace EventValues {
// Null when the text does not start with a whole number (an empty value among them).
std::optional<int32_t> integer(std::string_view value);
// NaN when the text does not start with a decimal number.
double number(std::string_view value);

struct Shake {
    double duration = 0;
    double intensity = 0;
    bool shakes() const { return duration > 0 && intensity != 0; }
};
// A missing piece or one that does not read counts as 0, so a value without a comma never shakes.
Shake shake(std::string_view value);
} // namespace EventValues
