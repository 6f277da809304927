#include "platform/app/FlxTransitionableState.h"

#include "platform/reflect/Builder.h"

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

REFLECT_CLASS(FlxTransitionableState, "flixel.addons.transition.FlxTransitionableState", FlxState)
    .staticField("skipNextTransIn", &FlxTransitionableState::skipNextTransIn)
    .staticField("skipNextTransOut", &FlxTransitionableState::skipNextTransOut);
