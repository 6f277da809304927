/*
 * Stores the two process-wide transition flags, both off at start, and registers them as reflected
 * static fields under the same dotted name that className returns.
 */
#include "platform/app/FlxTransitionableState.h"

#include "platform/Registrations.h"
#include "platform/reflect/Builder.h"

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

void reflectFlxTransitionableState() {
    REFLECT_CLASS(FlxTransitionableState, "flixel.addons.transition.FlxTransitionableState", FlxState)
        .staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn)
        .staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
}
