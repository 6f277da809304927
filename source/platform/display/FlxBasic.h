#pragma once
// The root of everything the game updates and draws. Objects live in shared_ptr; destroy() releases what the
// object holds but leaves it readable, because screens and scripts keep references to destroyed objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reflect/Object.h"

class FlxCamera;

class FlxBasic : public Object {
public:
    FlxBasic();
    ~FlxBasic() override = default;
    const char* className() const override { return "flixel.FlxBasic"; }

    int ID = -1;
    bool active = true;
    bool exists = true;
    bool alive = true;
    bool visible = true;
    // Empty means "inherit": the parent group's cameras, else the default cameras.
    std::vector<std::shared_ptr<FlxCamera>> cameras;

    // The first of this object's own cameras, else the first default camera.
    std::shared_ptr<FlxCamera> camera() const;
    void setCamera(std::shared_ptr<FlxCamera> cam);

    virtual void update(double elapsed);
    virtual void draw();
    virtual void kill();
    virtual void revive();
    // Idempotent. Sets exists to false and marks the object destroyed.
    virtual void destroy();
    bool destroyed() const { return destroyed_; }

protected:
    bool destroyed_ = false;
};

using FlxBasicPtr = std::shared_ptr<FlxBasic>;
