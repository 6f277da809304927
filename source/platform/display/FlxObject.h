#pragma once
// Something with a position, a hitbox and simple motion. The base of sprites, and on its own the invisible
// target that cameras follow.
#include <memory>

#include "platform/display/FlxBasic.h"
#include "platform/display/FlxPoint.h"

enum class FlxAxes { X, Y, XY, NONE };

class FlxObject : public FlxBasic {
public:
    explicit FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);
    const char* className() const override { return "flixel.FlxObject"; }

    double x = 0;
    double y = 0;
    // The hitbox.
    double width = 0;
    double height = 0;
    double angle = 0; // degrees, clockwise on screen

    FlxPoint velocity;
    FlxPoint acceleration;
    FlxPoint drag;
    FlxPoint maxVelocity; // 0: no limit
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    bool moves = true;
    bool immovable = false;
    // How much of the camera scroll applies: (0, 0) stays fixed on screen.
    FlxPoint scrollFactor{1, 1};

    // Setters that sprite groups override to move their members along.
    virtual void setX(double v) { x = v; }
    virtual void setY(double v) { y = v; }
    virtual void setAngle(double v) { angle = v; }
    virtual void setScrollFactor(double sx, double sy) { scrollFactor.set(sx, sy); }
    void setPosition(double nx = 0, double ny = 0) {
        setX(nx);
        setY(ny);
    }

    // The hitbox centre.
    FlxPoint getMidpoint() const { return {x + width / 2, y + height / 2}; }
    // The position minus the camera scroll scaled by the scroll factor; zoom plays no part.
    FlxPoint getScreenPosition(const std::shared_ptr<FlxCamera>& cam = nullptr) const;
    // Centres the hitbox in the game area on the given axes.
    virtual FlxObject& screenCenter(FlxAxes axes = FlxAxes::XY);

    void update(double elapsed) override;

protected:
    // Exact for constant acceleration: x += (v + dv/2)·dt, then v += dv.
    void updateMotion(double elapsed);
};

using FlxObjectPtr = std::shared_ptr<FlxObject>;

namespace FlxVelocity {
// The velocity after dt: accelerated, else slowed by drag without crossing zero, then limited to max.
double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);
} // namespace FlxVelocity
