/*
 * Holds a pair of doubles whose changing methods all go through set and return the point itself,
 * so calls can be chained and alter it in place.
 */
#pragma once
// A 2D point or vector. Sprites hold these by value (scale, offset, origin, scrollFactor, velocity).
#include <cmath>

struct FlxPoint {
    double x = 0;
    double y = 0;

    FlxPoint() = default;
    FlxPoint(double x_, double y_) : x(x_), y(y_) {}

    FlxPoint& set(double x_ = 0, double y_ = 0) {
        x = x_;
        y = y_;
        return *this;
    }
    FlxPoint& copyFrom(const FlxPoint& p) { return set(p.x, p.y); }
    FlxPoint& add(double dx = 0, double dy = 0) { return set(x + dx, y + dy); }
    FlxPoint& addPoint(const FlxPoint& p) { return add(p.x, p.y); }
    FlxPoint& subtract(double dx = 0, double dy = 0) { return set(x - dx, y - dy); }
    FlxPoint& scale(double s) { return set(x * s, y * s); }
    // Exact, with no tolerance: results of different arithmetic may compare unequal, and NaN never
    // matches.
    bool equals(const FlxPoint& p) const { return x == p.x && y == p.y; }
    bool operator==(const FlxPoint& p) const { return equals(p); }
};
