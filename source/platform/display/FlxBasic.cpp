#include "platform/display/FlxBasic.h"

#include "platform/app/FlxG.h"

FlxBasic::FlxBasic() = default;

std::shared_ptr<FlxCamera> FlxBasic::camera() const {
    if (!cameras.empty()) return cameras.front();
    return FlxG::defaultCamera();
}

void FlxBasic::setCamera(std::shared_ptr<FlxCamera> cam) {
    cameras.clear();
    if (cam) cameras.push_back(std::move(cam));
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
    destroyed_ = true;
}
