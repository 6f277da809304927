#pragma once
// Gradient sprites. Minimal form written for the screen fade (vertical, smooth, any number of colours); the
// display module owns this file and may extend it.
#include <cstdint>
#include <memory>
#include <vector>

class FlxSprite;

class FlxGradient {
public:
    // Colours as ARGB, the first at the top. The logical size can be huge (the fade covers 25600 x 14400
    // under a zoomed-out camera): the pixels are one column of at most 1024 rows, stretched when drawn.
    // Only rotation 90 and chunkSize 1 are drawn as asked; others trace once and draw the same.
    static std::shared_ptr<FlxSprite> createGradientFlxSprite(int width, int height,
                                                              const std::vector<uint32_t>& colors,
                                                              int chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);
};
