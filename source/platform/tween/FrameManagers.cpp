// The timer, tween and flicker managers in the frame: one hook keeps their order fixed whatever the order of
// static initialisation, and defining the global managers here links the hook in wherever they are used.
#include "platform/app/FrameHooks.h"
#include "platform/tween/FlxFlicker.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"

FlxTimerManager FlxTimer::globalManager;
FlxTweenManager FlxTween::globalManager;

namespace {
const bool hooked = [] {
    auto& hooks = FrameHooks::get();
    // Timers first: a countdown tick may start tweens that move from the next frame on.
    hooks.managers.push_back([](double elapsed) {
        FlxTimer::globalManager.update(elapsed);
        FlxTween::globalManager.update(elapsed);
        FlxFlicker::manager().update(elapsed);
    });
    hooks.clearManagers.push_back([] {
        FlxTimer::globalManager.clear();
        FlxTween::globalManager.clear();
        FlxFlicker::clearAll();
    });
    return true;
}();
} // namespace
