#pragma once
// Makes an object blink by toggling `visible` every interval, then leaves it at the chosen end visibility.
// Flickers run on their own timer manager, updated after tweens and cleared with them at a screen switch.
#include <functional>
#include <memory>

#include "platform/display/FlxBasic.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Object.h"

class FlxFlicker;
using FlickerCallback = std::function<void(FlxFlicker&)>;

class FlxFlicker : public Object {
public:
    const char* className() const override { return "flixel.effects.FlxFlicker"; }

    // A duration <= 0 flickers until stopped. With forceRestart false on an object already flickering, the
    // running flicker goes on and the new callbacks are ignored.
    static std::shared_ptr<FlxFlicker> flicker(const std::shared_ptr<FlxBasic>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true,
                                               FlickerCallback completionCallback = nullptr,
                                               FlickerCallback progressCallback = nullptr);
    static bool isFlickering(const std::shared_ptr<FlxBasic>& object);
    // Ends at once at the end visibility, without the completion callback.
    static void stopFlickering(const std::shared_ptr<FlxBasic>& object);

    static FlxTimerManager& manager();
    // At a screen switch: every flicker ends where it is, without callbacks.
    static void clearAll();

    std::weak_ptr<FlxBasic> object;
    double duration = 0;
    double interval = 0;
    bool endVisibility = true;
    FlickerCallback completionCallback;
    FlickerCallback progressCallback;
    FlxTimerPtr timer;

    void stop();

private:
    void tick(FlxTimer& t);
    void release();
    bool released_ = false;
};
