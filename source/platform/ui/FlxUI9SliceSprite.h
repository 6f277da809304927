#pragma once
// Nine-slice pictures: corners kept, edges and centre stretched. The picture is composed once per size into
// a bitmap of its own, so drawing it is a single quad.
#include <array>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/FlxRect.h"
#include "platform/display/FlxSprite.h"
#include "platform/ui/FlxUI.h"

namespace FlxUISlice {
// The region (sx, sy, sw, sh) of src stretched to w x h around the grid [x1, y1, x2, y2] (region
// coordinates). A missing source gives a light box with a dark border, so widgets keep their size and look
// without the skin files.
std::shared_ptr<BitmapData> compose(const std::shared_ptr<BitmapData>& src, int sx, int sy, int sw, int sh,
                                    const std::array<int, 4>& slice, int w, int h);
// An image by asset id, or null (one trace) when it cannot be read.
std::shared_ptr<BitmapData> load(const std::string& id);
// "6,6,11,11" to a grid; missing pieces read 0.
std::array<int, 4> parse(const std::string& grid);
} // namespace FlxUISlice

class FlxUI9SliceSprite : public FlxSprite, public IFlxUIWidget {
public:
    // tile flags are accepted for the framework's signature; the skins are stretched, never tiled.
    FlxUI9SliceSprite(double x, double y, const std::string& graphic, const FlxRect& rect,
                      std::array<int, 4> slice9 = {0, 0, 0, 0}, int tile = 0);
    const char* className() const override { return "flixel.addons.ui.FlxUI9SliceSprite"; }

    // Recomposes at the new size (whole pixels; at least 1 x 1); the hitbox follows.
    void resize(double w, double h);
    bool containsPointer() const override;

private:
    std::shared_ptr<BitmapData> source_;
    std::array<int, 4> slice_;
};
