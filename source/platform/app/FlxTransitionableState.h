#pragma once
// A state that knows about screen transitions. The game draws its own wipes; what it needs from here are the
// two one-shot flags, each cleared by the first switch that honours it.
#include "platform/app/FlxState.h"

class FlxTransitionableState : public FlxState {
public:
    const char* className() const override { return "flixel.addons.transition.FlxTransitionableState"; }

    // Suppresses the out-transition of the next switch (the names read backwards; callers set both).
    static bool skipNextTransIn;
    // Suppresses the in-transition of the next screen's create.
    static bool skipNextTransOut;
};
