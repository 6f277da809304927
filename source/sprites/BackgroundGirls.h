#pragma once
// A dancing stage prop of a crowd that alternates its two dance halves, and can be made to look scared.
#include "platform/display/FlxSprite.h"

class BackgroundGirls : public FlxSprite {
public:
    BackgroundGirls(double x = 0, double y = 0);
    const char* className() const override { return "BackgroundGirls"; }

    // True after a dance that showed "danceRight".
    bool danceDir = false;

    void dance();
    // Replaces both dances with the scared ones and dances on.
    void getScared();
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectBackgroundGirls();
