/*
 * Holds the process-wide values that the game object fills in and game code reads, and turns
 * screen changes into requests on that object. switchState and resetState both end in
 * FlxGame::requestSwitch, so the current screen stays installed until applySwitch runs. Fullscreen
 * calls go straight to the current Application's window.
 */
#include "platform/app/FlxG.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/reflect/Registry.h"
#include "platform/util/Dynamic.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Trace.h"

int FlxG::width = 1280;
int FlxG::height = 720;
double FlxG::elapsed = 0;
double FlxG::maxElapsed = 0.1;
bool FlxG::fixedTimestep = true;
double FlxG::timeScale = 1;
bool FlxG::autoPause = false;
FlxRectValue FlxG::worldBounds;
FlxGame* FlxG::game = nullptr;
std::shared_ptr<FlxState> FlxG::state;
std::shared_ptr<FlxCamera> FlxG::camera;
LogFrontEnd FlxG::log;
FlxRandom FlxG::random;

void LogFrontEnd::warn(const Dynamic& message) const {
    trace(message);
}

namespace {
int updateRate = 60;
int drawRate = 60;
} // namespace

int FlxG::updateFramerate() {
    return updateRate;
}
void FlxG::setUpdateFramerate(int fps) {
    // FlxGame::run divides 1.0 by this rate, so a stored 0 would break its deadlines; 0 becomes 1,
    // a period of one second.
    updateRate = std::clamp(fps, 1, 1000);
}
int FlxG::drawFramerate() {
    return drawRate;
}
void FlxG::setDrawFramerate(int fps) {
    drawRate = std::clamp(fps, 1, 1000);
}

bool FlxG::fullscreen() {
    return Application::current().window().fullscreen();
}
void FlxG::setFullscreen(bool on) {
    Application::current().window().setFullscreen(on);
}

void FlxG::switchState(std::shared_ptr<FlxState> next) {
    if (!next || !game) return;
    // The running screen can refuse here, before anything is queued; with no screen installed
    // there is nobody to ask.
    if (state && !state->switchTo(next)) return;
    game->requestSwitch(std::move(next));
}

void FlxG::resetState() {
    if (!state || !game) return;
    // The exact class of the running screen, not the one its className names: a subclass that does not
    // override className must still restart as itself.
    const FlxState& current = *state;
    const ClassInfo* info = ReflectRegistry::get().find(std::type_index(typeid(current)));
    // An object that is not a FlxState casts to null and takes the same traced exit as an
    // unregistered class.
    auto fresh = info && info->construct ? std::dynamic_pointer_cast<FlxState>(info->construct()) : nullptr;
    if (!fresh) {
        trace("this screen cannot be restarted (its class is not registered with a constructor): ",
              state->className());
        return;
    }
    // switchTo is not asked on this path, so a screen that refuses to leave can still be
    // restarted.
    game->requestSwitch(std::move(fresh));
}

std::shared_ptr<FlxCamera> FlxG::defaultCamera() {
    // FlxG::camera is only the fallback for an empty list, and is null until something assigns it.
    return FlxCamera::defaultCameras.empty() ? camera : FlxCamera::defaultCameras.front();
}
