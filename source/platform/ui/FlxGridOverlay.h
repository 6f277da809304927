#pragma once
// Checkerboards. The grid is drawn as one strip of cells repeated down the sprite, so a grid thousands of
// pixels tall needs no texture of that size.
#include <cstdint>
#include <memory>

#include "platform/display/FlxSprite.h"

class FlxGridSprite : public FlxSprite {
public:
    const char* className() const override { return "flixel.addons.display.FlxGridSprite"; }
    // The repeating strip's height (two rows when rows alternate).
    int stripHeight = 0;
    void draw() override;
};

class FlxGridOverlay {
public:
    // A width x height sprite of cellWidth x cellHeight cells in two colours; with `alternate` each row
    // starts on the other colour. A size of 0 or less takes the game's size.
    static std::shared_ptr<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1,
                                             bool alternate = true, uint32_t color1 = 0xFFE7E6E6,
                                             uint32_t color2 = 0xFFD9D5D5);
};
