#pragma once
// One week's title picture in the story menu's list. It eases toward the slot its targetY names (the
// selected week at y 480, the others 120 pixels apart) and, once the week is chosen, flashes cyan about ten
// times a second for the rest of its life.
#include <memory>

#include "platform/display/FlxSpriteGroup.h"

class MenuItem : public FlxTypedSpriteGroup<FlxSprite> {
public:
    MenuItem(double x, double y, int weekNum = 0);
    const char* className() const override { return "MenuItem"; }

    // Row index minus the selected week's index; set by the story menu.
    double targetY = 0;
    // The title picture, the group's only member.
    std::shared_ptr<FlxSprite> week;
    // Frames counted since the flashing started.
    int flashingInt = 0;
    bool isFlashing = false;
    // Frames per flash cycle: a tenth of the frame rate when the row was made, at least 2.
    int fakeFramerate = 2;

    void startFlashing() { isFlashing = true; }
    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectMenuItem();
