/*
 * Formats a double as text, with the special values handled before snprintf.
 */
#include "platform/util/StringForm.h"

#include <cmath>
#include <cstdio>

std::string floatToString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Catches -0.0 too, which would print as "-0".
    if (v == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}
