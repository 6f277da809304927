/*
 * Turns a sprite's current frame and its placement fields into textured quads, one for each camera
 * that can show it. Graphic sources all end in setFrames, which resets animations, size and origin
 * together, while showFrame swaps just the current frame and its size. draw settles the animation,
 * lets a subclass prepare its pixels, then asks computeQuad for corners, texture coordinates and
 * tint before queueing each quad. computeQuad changes nothing in the sprite, so it can run for
 * several cameras in a row.
 */
#include "platform/display/FlxSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/FlxCamera.h"
#include "platform/render/FlxShader.h"
#include "platform/util/Numbers.h"

FlxSprite::FlxSprite(double x_, double y_, const FlxGraphicAsset& g) : FlxObject(x_, y_) {
    if (!g.empty()) loadGraphic(g);
}

FlxSprite::~FlxSprite() = default;

FlxSprite& FlxSprite::loadGraphic(const FlxGraphicAsset& source, bool animated, int fw, int fh, bool unique,
                                  const std::string& key) {
    auto g = source.resolve(unique, key);
    if (!g) {
        graphic = nullptr;
        setFrames(nullptr);
        return *this;
    }
    // setFrames also takes the graphic from the frames' parent, so it needs no assignment here.
    setFrames(animated ? FlxTileFrames::fromGraphic(g, fw, fh) : g->imageFrame());
    return *this;
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, uint32_t c, bool unique, const std::string& key) {
    auto g = FlxGraphic::fromRectangle(w, h, c, unique, key);
    setFrames(g->imageFrame());
    return *this;
}

void FlxSprite::setFrames(std::shared_ptr<FlxAtlasFrames> f) {
    animation.destroyAnimations();
    frames_ = std::move(f);
    // Cleared before frame 0 is asked for, because showFrame keeps the current frame when an index
    // has none and the old frame would live on.
    frame_ = nullptr;
    frameIndex_ = -1;
    graphic = frames_ ? frames_->parent : nullptr;
    if (frames_ && frames_->numFrames() > 0) {
        showFrame(0);
    } else {
        frameWidth = frameHeight = 0;
    }
    // The hitbox takes the unscaled frame size; a sprite whose scale is not 1 needs updateHitbox
    // after new frames.
    width = frameWidth;
    height = frameHeight;
    centerOrigin();
}

void FlxSprite::showFrame(int index) {
    auto f = frames_ ? frames_->getByIndex(index) : nullptr;
    // An index without a frame leaves the current frame and size in place.
    if (!f) return;
    frame_ = f;
    frameIndex_ = index;
    frameWidth = stdInt(f->sourceSize.x);
    frameHeight = stdInt(f->sourceSize.y);
}

void FlxSprite::setGraphicSize(double w, double h) {
    int iw = stdInt(w), ih = stdInt(h);
    if (iw <= 0 && ih <= 0) return;
    // The frame size is the divisor, so a frame must be current. For a 100 x 50 frame, (200, 0)
    // gives sx = 2 and sy = 0, and the zero side then copies 2.
    double sx = iw > 0 ? static_cast<double>(iw) / frameWidth : 0;
    double sy = ih > 0 ? static_cast<double>(ih) / frameHeight : 0;
    scale.set(iw > 0 ? sx : sy, ih > 0 ? sy : sx);
}

void FlxSprite::updateHitbox() {
    width = std::fabs(scale.x) * frameWidth;
    height = std::fabs(scale.y) * frameHeight;
    // For a frame 100 wide at scale 2 the width is 200 and offset.x is -50. The draw adds those 50
    // back and scales about the centre, so the picture spans exactly x to x + 200.
    offset.set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

void FlxSprite::centerOffsets(bool adjustPosition) {
    offset.set((frameWidth - width) / 2, (frameHeight - height) / 2);
    // A hitbox 60 wide in a frame of 100 gives offset.x = 20. Moving x by the same 20 keeps the
    // picture where it was if the offset was 0 before.
    if (adjustPosition) {
        x += offset.x;
        y += offset.y;
    }
}

void FlxSprite::setAlpha(double a) {
    // NaN fails both of clamp's comparisons, so it is caught first and becomes invisible.
    alpha = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
}

void FlxSprite::update(double elapsed) {
    FlxObject::update(elapsed);
    animation.update(elapsed);
}

void FlxSprite::draw() {
    animation.sync();
    // Clamped only when out of range: a draw that writes nothing leaves thousands of sprites' memory clean.
    if (!(alpha >= 0 && alpha <= 1)) setAlpha(alpha);
    // Runs before the graphic is tested, so that pixels made here still count for this draw.
    prepareDraw();
    if (!frame_ || !graphic || !graphic->bitmap || alpha <= 0) return;
    for (auto& cam : drawCameras()) {
        if (!cam || !cam->visible || !cam->exists) continue;
        DrawQuad q;
        if (!computeQuad(*cam, q)) continue;
        if (shader && !shader->spriteValues().empty()) shader->writeSpriteValues(q.values);
        cam->collect().add(graphic->bitmap, shader, antialiasing, q);
    }
}

void FlxSprite::destroy() {
    if (destroyed_) return;
    animation.destroyAnimations();
    // These references are shared: frames, graphic and shader live on while another holder keeps
    // them.
    frames_ = nullptr;
    frame_ = nullptr;
    graphic = nullptr;
    shader = nullptr;
    FlxObject::destroy();
}

// Use out only after a true result; a quad rejected after the corner loop leaves it partly
// written.
bool FlxSprite::computeQuad(const FlxCamera& cam, DrawQuad& out) const {
    if (!frame_ || !graphic || graphic->width <= 0 || graphic->height <= 0) return false;
    const FlxFrame& f = *frame_;
    // The region's box inside the source box, cut by the clip rectangle.
    double x0 = f.offset.x, y0 = f.offset.y;
    double x1 = x0 + f.displayWidth(), y1 = y0 + f.displayHeight();
    if (clipRect) {
        x0 = std::max(x0, clipRect->x);
        y0 = std::max(y0, clipRect->y);
        x1 = std::min(x1, clipRect->x + clipRect->width);
        y1 = std::min(y1, clipRect->y + clipRect->height);
    }
    // A region spanning 0 to 50 with a clip starting at 60 ends with x0 = 60 and x1 = 50, and is
    // dropped here.
    if (!(x1 > x0 && y1 > y0)) return false;

    bool fx = flipX != (animation.curAnim && animation.curAnim->flipX);
    bool fy = flipY != (animation.curAnim && animation.curAnim->flipY);
    double px = x - cam.scroll.x * scrollFactor.x - offset.x;
    double py = y - cam.scroll.y * scrollFactor.y - offset.y;
    // Most sprites are not turned: cos 0 and sin 0 are exactly 1 and 0.
    double c = 1, s = 0;
    if (angle != 0) {
        double rad = angle * M_PI / 180.0;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    double halfW = cam.width / 2.0, halfH = cam.height / 2.0;
    double gw = graphic->width, gh = graphic->height;

    // Corner order is top left, top right, bottom left, bottom right; all the arrays in the quad
    // share it.
    const double sxs[4] = {x0, x1, x0, x1};
    const double sys[4] = {y0, y0, y1, y1};
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        // Texture coordinates follow the unflipped source point.
        double lx = sxs[i] - f.offset.x, ly = sys[i] - f.offset.y;
        double tx, ty;
        // A rotated frame is stored a quarter turn round: source x runs down the texture and
        // source y runs from right to left. With the frame at (10, 20) and 30 wide, the source's
        // top left reads texel (40, 20) and its bottom left, at ly = 30, reads (10, 20).
        if (f.rotated) {
            tx = f.frame.x + (f.frame.width - ly);
            ty = f.frame.y + lx;
        } else {
            tx = f.frame.x + lx;
            ty = f.frame.y + ly;
        }
        out.u[i] = static_cast<float>(tx / gw);
        out.v[i] = static_cast<float>(ty / gh);
        // Mirrored across the whole source box, so trimmed margins change sides too: in a box 100
        // wide, a region from 10 to 30 lands between 70 and 90.
        double sx = fx ? frameWidth - sxs[i] : sxs[i];
        double sy = fy ? frameHeight - sys[i] : sys[i];
        double vx = (sx - origin.x) * scale.x, vy = (sy - origin.y) * scale.y;
        double rx = vx * c - vy * s + origin.x + px;
        double ry = vx * s + vy * c + origin.y + py;
        double qx = (rx - halfW) * cam.zoom + halfW;
        double qy = (ry - halfH) * cam.zoom + halfH;
        out.x[i] = static_cast<float>(qx);
        out.y[i] = static_cast<float>(qy);
        minX = std::min(minX, qx), maxX = std::max(maxX, qx);
        minY = std::min(minY, qy), maxY = std::max(maxY, qy);
    }
    // Stops infinite corners. If every corner is NaN on an axis, min and max keep their starting
    // values and the camera test below rejects the quad.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return false;
    // Off the camera: nothing to draw.
    if (maxX < 0 || maxY < 0 || minX > cam.width || minY > cam.height) return false;
    uint32_t tint = drawTint();
    out.r = static_cast<float>(((tint >> 16) & 0xFF) / 255.0);
    out.g = static_cast<float>(((tint >> 8) & 0xFF) / 255.0);
    out.b = static_cast<float>((tint & 0xFF) / 255.0);
    // Written as it stands; draw has clamped alpha by now, a direct caller has to do so itself.
    out.a = static_cast<float>(alpha);
    return true;
}
