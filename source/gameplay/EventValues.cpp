/*
 * Turns event text into numbers, leaving the caller to handle unreadable single values, while the
 * shake pair falls back to zeros.
 */
#include "gameplay/EventValues.h"

#include <cmath>
#include <string>

#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"

namespace EventValues {

std::optional<int32_t> integer(std::string_view value) {
    return parseInt(value);
}

double number(std::string_view value) {
    return parseFloat(value);
}

Shake shake(std::string_view value) {
    auto piece = [](std::string_view s) {
        double v = parseFloat(StringTools::trim(std::string(s)));
        return std::isnan(v) ? 0.0 : v;
    };
    Shake out;
    size_t comma = value.find(',');
    out.duration = piece(value.substr(0, comma));
    if (comma != std::string_view::npos) {
        std::string_view rest = value.substr(comma + 1);
        // Text after a second comma is dropped: "0.5, 0.01, 9" gives duration 0.5 and intensity
        // 0.01.
        out.intensity = piece(rest.substr(0, rest.find(',')));
    }
    return out;
}

} // namespace EventValues
