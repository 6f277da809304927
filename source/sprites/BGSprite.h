#pragma once
// A stage prop: a still image, or an animated sheet whose first listed animation is its idle. A still prop
// takes no part in the per-frame update.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/FlxSprite.h"

class BGSprite : public FlxSprite {
public:
    // With a list (even an empty one) the sheet is loaded and each name becomes an animation of the frames
    // that start with it; without one, the still image.
    explicit BGSprite(const std::optional<std::string>& image, double x = 0, double y = 0, double scrollX = 1,
                      double scrollY = 1,
                      const std::optional<std::vector<std::string>>& animArray = std::nullopt,
                      bool loop = false);
    const char* className() const override { return "BGSprite"; }

    // Null for a still image.
    std::optional<std::string> idleAnim;

    void dance(bool force = false);
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectBGSprite();
