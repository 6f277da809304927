/*
 * Supplies the default life cycle of displayed objects, the choice of cameras they draw on, and
 * the end-of-frame hook that sweeps destroyed members out of the states. Drawing groups and their
 * members communicate through one file-level pointer, set for the length of a CameraScope.
 * Destruction only raises a counter, which the hook compares with its last value.
 */
#include "platform/display/FlxBasic.h"

#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"

namespace {
const std::vector<std::shared_ptr<FlxCamera>>* inheritedCameras = nullptr;

} // namespace

// Sprites destroyed while still members (pop-ups, countdown pictures) leave their groups.
void hookSweepDestroyed() {
    FrameHooks::get().sweep.push_back([] {
        // Most frames destroy nothing; a walk over every member would then find nothing.
        static uint64_t swept = 0;
        if (FlxBasic::destroyCount() == swept) return;
        // Recorded before the walk, so anything destroyed during it raises the count again and
        // brings another sweep.
        swept = FlxBasic::destroyCount();
        for (std::shared_ptr<FlxState> s = FlxG::state; s; s = s->subState)
            s->sweepDestroyed();
    });
}

FlxBasic::FlxBasic() = default;

// Ignores cameras inherited from a group, unlike drawCameras.
std::shared_ptr<FlxCamera> FlxBasic::camera() const {
    if (!cameras.empty()) return cameras.front();
    return FlxG::defaultCamera();
}

void FlxBasic::setCamera(std::shared_ptr<FlxCamera> cam) {
    cameras.clear();
    if (cam) cameras.push_back(std::move(cam));
}

const std::vector<std::shared_ptr<FlxCamera>>& FlxBasic::drawCameras() const {
    if (!cameras.empty()) return cameras;
    if (inheritedCameras) return *inheritedCameras;
    return FlxCamera::defaultCameras;
}

FlxBasic::CameraScope::CameraScope(const std::vector<std::shared_ptr<FlxCamera>>& cams)
    : saved_(inheritedCameras) {
    // Keeps a pointer, not a copy: the list must outlive the scope.
    if (!cams.empty()) inheritedCameras = &cams;
}

FlxBasic::CameraScope::~CameraScope() {
    inheritedCameras = saved_;
}

void FlxBasic::update(double) {}
void FlxBasic::draw() {}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}

void FlxBasic::destroy() {
    exists = false;
    // Counts an object once, however often it is destroyed.
    if (!destroyed_) ++destroyCount_;
    destroyed_ = true;
}
