#pragma once
// The bodies behind the script function table, one file per group.
#include "scripting/ScriptFunctions.h"

namespace ScriptBodies {

#define SCRIPT_BODY(name)                                                                                    \
    Dynamic name([[maybe_unused]] TembraLua& host, [[maybe_unused]] const ScriptArgs& args)

// Properties, class statics, group members and remembered objects.
SCRIPT_BODY(getProperty);
SCRIPT_BODY(setProperty);
SCRIPT_BODY(getPropertyFromGroup);
SCRIPT_BODY(setPropertyFromGroup);
SCRIPT_BODY(removeFromGroup);
SCRIPT_BODY(getPropertyFromClass);
SCRIPT_BODY(setPropertyFromClass);
SCRIPT_BODY(accessPropertyFirst);
SCRIPT_BODY(accessPropertyFromGroupFirst);
SCRIPT_BODY(accessProperty);
SCRIPT_BODY(accessPropertyFromGroup);
SCRIPT_BODY(getAccessedPropertyValue);
SCRIPT_BODY(setAccessedPropertyValue);
SCRIPT_BODY(getAccessedPropertyValueFromGroup);
SCRIPT_BODY(setAccessedPropertyValueFromGroup);

// Tweens and timers.
SCRIPT_BODY(doTweenX);
SCRIPT_BODY(doTweenY);
SCRIPT_BODY(doTweenAlpha);
SCRIPT_BODY(doTweenZoom);
SCRIPT_BODY(doTweenColor);
SCRIPT_BODY(cancelTween);
SCRIPT_BODY(runTimer);
SCRIPT_BODY(cancelTimer);

} // namespace ScriptBodies
