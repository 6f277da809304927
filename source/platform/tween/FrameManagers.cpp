// The timer, tween and flicker managers in the frame: one hook keeps their order among themselves fixed.
#include "platform/Registrations.h"
#include "platform/app/FrameHooks.h"
#include "platform/tween/FlxFlicker.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"

FlxTimerManager FlxTimer::globalManager;
FlxTweenManager FlxTween::globalManager;

void hookFrameManagers() {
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
}
