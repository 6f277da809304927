#include "platform/app/FlxTransitionableState.h"

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;
