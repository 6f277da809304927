/*
 * Stores a corner and a size and derives the far edges when asked, for finding whether two
 * rectangles meet and what they share. Rectangles that only touch along an edge do not meet.
 */
#pragma once
// An axis-aligned rectangle: position of the top-left corner and size.
#include <algorithm>

struct FlxRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    FlxRect() = default;
    FlxRect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    FlxRect& set(double x_ = 0, double y_ = 0, double w = 0, double h = 0) {
        x = x_;
        y = y_;
        width = w;
        height = h;
        return *this;
    }
    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool overlaps(const FlxRect& r) const {
        // Strict comparisons: spans 0 to 10 and 10 to 20 fail on 10 < 10.
        return r.x + r.width > x && r.x < x + width && r.y + r.height > y && r.y < y + height;
    }
    // The common part; an empty rectangle when they do not meet.
    FlxRect intersection(const FlxRect& r) const {
        double l = std::max(x, r.x), t = std::max(y, r.y);
        double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
        // Spans 0 to 10 and 6 to 16 share 6 to 10, a width of 4. Without this check, rectangles
        // apart would give a negative size.
        if (rr <= l || b <= t) return FlxRect(l, t, 0, 0);
        return FlxRect(l, t, rr - l, b - t);
    }
    bool operator==(const FlxRect& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
};
