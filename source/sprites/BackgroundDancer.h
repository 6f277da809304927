#pragma once
// A dancing stage prop that alternates between the two halves of one frame sequence on every dance().
#include "platform/display/FlxSprite.h"

class BackgroundDancer : public FlxSprite {
public:
    BackgroundDancer(double x = 0, double y = 0);
    const char* className() const override { return "BackgroundDancer"; }

    // True after a dance that showed "danceRight".
    bool danceDir = false;

    void dance();
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectBackgroundDancer();
