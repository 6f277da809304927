/*
 * Moves an object by its velocity, acceleration and drag, and works out where it appears for a
 * camera. computeVelocity gives the velocity at the end of a step, for the spin and for both axes,
 * and updateMotion turns that into a change of angle and position.
 */
#include "platform/display/FlxObject.h"

#include <cmath>

#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"

FlxObject::FlxObject(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

FlxPoint FlxObject::getScreenPosition(const std::shared_ptr<FlxCamera>& cam) const {
    auto c = cam ? cam : FlxG::defaultCamera();
    if (!c) return {x, y};
    // At x = 100, a scroll of 40 and a factor of 0.5 give 80.
    return {x - c->scroll.x * scrollFactor.x, y - c->scroll.y * scrollFactor.y};
}

FlxObject& FlxObject::screenCenter(FlxAxes axes) {
    // Going through the setters lets an override move its members along.
    if (axes == FlxAxes::X || axes == FlxAxes::XY) setX((FlxG::width - width) / 2);
    if (axes == FlxAxes::Y || axes == FlxAxes::XY) setY((FlxG::height - height) / 2);
    return *this;
}

void FlxObject::update(double elapsed) {
    if (moves) updateMotion(elapsed);
}

void FlxObject::updateMotion(double elapsed) {
    // Most objects stand still: then nothing changes, and writing nothing keeps thousands of them clean in
    // memory. A negative drag would set a still object moving, so it takes the full path.
    auto still = [](double v, double a, double drag) { return v == 0 && a == 0 && !(drag < 0); };
    if (still(angularVelocity, angularAcceleration, angularDrag) &&
        still(velocity.x, acceleration.x, drag.x) && still(velocity.y, acceleration.y, drag.y))
        return;
    double dv =
        FlxVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
        angularVelocity;
    angularVelocity += dv;
    // Uses the mean of the old and new velocity: from rest, acceleration 100 over 0.1 s makes dv
    // 10, and the change is (10 - 5) * 0.1 = 0.5.
    angle += (angularVelocity - dv / 2) * elapsed;

    dv =
        FlxVelocity::computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x, elapsed) - velocity.x;
    velocity.x += dv;
    x += (velocity.x - dv / 2) * elapsed;

    dv =
        FlxVelocity::computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y, elapsed) - velocity.y;
    velocity.y += dv;
    y += (velocity.y - dv / 2) * elapsed;
}

double FlxVelocity::computeVelocity(double v, double a, double drag, double max, double elapsed) {
    if (a != 0) {
        v += a * elapsed;
    } else if (drag != 0) {
        // Drag 100 over 0.1 s takes off 10, so a velocity of 5 stops at 0 instead of turning to
        // -5.
        double d = drag * elapsed;
        if (v - d > 0)
            v -= d;
        else if (v + d < 0)
            v += d;
        else
            v = 0;
    }
    if (max > 0 && std::fabs(v) > max) v = v > 0 ? max : -max;
    return v;
}
