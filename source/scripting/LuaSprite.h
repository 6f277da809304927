#pragma once
// A sprite a song script made, kept by its tag and put behind or in front of the characters.
#include <memory>

#include "platform/display/FlxSprite.h"

class LuaSprite : public FlxSprite {
public:
    using FlxSprite::FlxSprite;
    const char* className() const override { return "LuaSprite"; }

    bool wasAdded = false;  // in one of the two stage groups
    bool isInFront = false; // in the front group rather than the back one

    // Made in memory of their own: a script that makes thousands in a row finds them side by side, so a frame
    // walks them in order however scattered the rest of the heap is. Main thread only.
    static std::shared_ptr<LuaSprite> make(double x = 0, double y = 0);
};

void reflectLuaSprite();
