#pragma once
// Gradient sprites. The graphic is a strip of colour steps stretched to the asked size, so a full-screen
// gradient at a tiny camera zoom (25600 x 14400) costs a few hundred texels.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/FlxSprite.h"

class FlxGradient {
public:
    // Vertical, the first colour at the top (other rotations trace and draw the same). chunkSize > 1 makes
    // bands of that many pixels.
    static std::shared_ptr<FlxSprite> createGradientFlxSprite(int width, int height,
                                                              const std::vector<uint32_t>& colors,
                                                              int chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);
    // The colour at t (0 top, 1 bottom) of that gradient.
    static uint32_t colorAt(const std::vector<uint32_t>& colors, double t);
};
