#pragma once
// A sprite a song script made, kept by its tag and put behind or in front of the characters.
#include "platform/display/FlxSprite.h"

class LuaSprite : public FlxSprite {
public:
    using FlxSprite::FlxSprite;
    const char* className() const override { return "LuaSprite"; }

    bool wasAdded = false;  // in one of the two stage groups
    bool isInFront = false; // in the front group rather than the back one
};

void reflectLuaSprite();
