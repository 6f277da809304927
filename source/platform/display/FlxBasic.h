#pragma once
// The root of everything the game updates and draws. Objects live in shared_ptr; destroy() releases what the
// object holds but leaves it readable, because screens and scripts keep references to destroyed objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Object.h"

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

    // The cameras this object draws on now: its own, else those of the nearest group drawing it, else
    // FlxCamera::defaultCameras. Read at draw time, so members added later to a group still inherit.
    const std::vector<std::shared_ptr<FlxCamera>>& drawCameras() const;

    // A group puts its cameras in force for the members it draws; an empty list inherits the outer one.
    class CameraScope {
    public:
        explicit CameraScope(const std::vector<std::shared_ptr<FlxCamera>>& cams);
        ~CameraScope();
        CameraScope(const CameraScope&) = delete;
        CameraScope& operator=(const CameraScope&) = delete;

    private:
        const std::vector<std::shared_ptr<FlxCamera>>* saved_;
    };

    // Setters for what sprite groups propagate; scripts write through them too.
    virtual void setVisible(bool v) { visible = v; }
    virtual void setActive(bool v) { active = v; }
    virtual void setExists(bool v) { exists = v; }
    virtual void setCameras(const std::vector<std::shared_ptr<FlxCamera>>& cams) { cameras = cams; }

    // Groups drop their destroyed members here, at the end of a frame (nothing iterates them then).
    virtual void sweepDestroyed() {}

    virtual void update(double elapsed);
    virtual void draw();
    virtual void kill();
    virtual void revive();
    // Idempotent. Sets exists to false and marks the object destroyed.
    virtual void destroy();
    bool destroyed() const { return destroyed_; }
    // Grows with every object destroyed, put into a group already destroyed, or otherwise due to leave at the
    // end-of-frame sweep, which looks at the members only when it has grown since the last one.
    static uint64_t destroyCount() { return destroyCount_; }
    static void noteDestroyedMember() { ++destroyCount_; }

protected:
    bool destroyed_ = false;

private:
    static inline uint64_t destroyCount_ = 0;
};

using FlxBasicPtr = std::shared_ptr<FlxBasic>;
