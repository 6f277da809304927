#pragma once
// Comparators for FlxTypedGroup::sort. ASCENDING puts smaller values first.
#include <cmath>
#include <limits>
#include <memory>

struct FlxSort {
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    // A strict weak order even with NaN, which sorts as +infinity.
    static int byValues(int order, double a, double b) {
        if (std::isnan(a)) a = std::numeric_limits<double>::infinity();
        if (std::isnan(b)) b = std::numeric_limits<double>::infinity();
        if (a < b) return order;
        if (a > b) return -order;
        return 0;
    }

    template <typename P> static int byY(int order, const P& a, const P& b) {
        return byValues(order, a->y, b->y);
    }
};
