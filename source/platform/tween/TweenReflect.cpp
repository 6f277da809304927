// Tweens and timers, as scripts read them through the tags they keep.
#include "platform/Registrations.h"
#include "platform/reflect/Builder.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"

// Registers tweens and timers with the reflection registry under dotted class names, so that
// scripts reach their members by name. Values that an update works out, such as finished and
// percent, are read-only, while active and duration can be written on a running tween.
void reflectTween() {
    REFLECT_CLASS(FlxTween, "flixel.tweens.FlxTween")
        .field("active", &FlxTween::active)
        .readOnly("finished", &FlxTween::finished)
        .readOnly("percent", &FlxTween::percent)
        .field("duration", &FlxTween::duration)
        .method("cancel", &FlxTween::cancel)
        .method("start", &FlxTween::start);

    // Only timers are instantiable: FlxTween is abstract, and its tweens come from the static
    // factories.
    REFLECT_CLASS(FlxTimer, "flixel.util.FlxTimer")
        .field("time", &FlxTimer::time)
        .field("loops", &FlxTimer::loops)
        .field("active", &FlxTimer::active)
        .readOnly("finished", &FlxTimer::finished)
        .readOnly("timeLeft", &FlxTimer::timeLeft)
        .readOnly("elapsedTime", &FlxTimer::elapsedTime)
        .readOnly("loopsLeft", &FlxTimer::loopsLeft)
        .readOnly("elapsedLoops", &FlxTimer::elapsedLoops)
        .readOnly("progress", &FlxTimer::progress)
        .method("cancel", &FlxTimer::cancel)
        .instantiable();
}
