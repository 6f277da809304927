/*
 * Draws a checkerboard by painting one or two rows of cells into a small bitmap and repeating it
 * down the sprite. create makes that strip and gives the sprite its full size; draw uses the strip
 * and sprite heights to work out how many copies are needed and skips those outside the camera's
 * view.
 */
#include "platform/ui/FlxGridOverlay.h"

#include <algorithm>

#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGraphic.h"

std::shared_ptr<FlxSprite> FlxGridOverlay::create(int cw, int ch, int width, int height, bool alternate,
                                                  uint32_t c1, uint32_t c2) {
    if (width <= 0) width = FlxG::width;
    if (height <= 0) height = FlxG::height;
    cw = std::max(1, cw);
    ch = std::max(1, ch);
    int rows = alternate ? 2 : 1;
    // Two rows hold the whole alternating pattern. With cells 40 high and a height of 400 the
    // strip is 80 high and is drawn five times.
    int strip = std::min(height, ch * rows);
    auto bmp = std::make_shared<BitmapData>(width, strip, true, 0);
    for (int r = 0; r * ch < strip; ++r)
        for (int c = 0; c * cw < width; ++c) {
            bool first = ((alternate ? r : 0) + c) % 2 == 0;
            bmp->fillRect(c * cw, r * ch, cw, ch, first ? c1 : c2);
        }
    auto s = std::make_shared<FlxGridSprite>();
    s->loadGraphic(FlxGraphic::fromBitmapData(bmp, true, "", false));
    s->stripHeight = strip;
    // Set after loadGraphic, because the sprite's size is that of the whole grid and draw counts
    // its copies from height.
    s->width = width;
    s->height = height;
    return s;
}

void FlxGridSprite::draw() {
    animation.sync();
    setAlpha(alpha);
    if (!frame() || !graphic || !graphic->bitmap || alpha <= 0 || stripHeight <= 0) return;
    // The strip again at each step down, the last one cut to the sprite's height.
    double baseY = y;
    auto savedClip = clipRect;
    for (auto& cam : drawCameras()) {
        if (!cam || !cam->visible || !cam->exists) continue;
        // The view's top and bottom in the sprite's own coordinates. At scroll factor 1 the
        // correction is zero; at 0 it takes the whole scroll back out.
        double top = cam->viewTop() + cam->scroll.y * (scrollFactor.y - 1), bottom = top + cam->viewHeight();
        for (int k = 0; k * stripHeight < height; ++k) {
            y = baseY + k * stripHeight;
            if (y + stripHeight <= top || y >= bottom) continue;
            // With height 100 and a strip of 80, the second copy has 20 left and is clipped to
            // that.
            double rest = height - k * stripHeight;
            clipRect = FlxRect(0, 0, width, std::min<double>(stripHeight, rest));
            DrawQuad q;
            if (computeQuad(*cam, q)) cam->collect().add(graphic->bitmap, shader, antialiasing, q);
        }
    }
    // y and clipRect were changed only to shape the quads; left changed, the grid would drift
    // further down on each draw.
    y = baseY;
    clipRect = savedClip;
}
