#pragma once
// An object drawn from a graphic: one frame of an image, atlas or tile grid, placed by offset, origin,
// scale and angle, tinted and faded, optionally clipped and shaded.
//
// Draw model (per camera), which the character offsets depend on:
//   1. p = (x - scroll.x * scrollFactor.x - offset.x, y - scroll.y * scrollFactor.y - offset.y)
//   2. the frame's region in its source box: clipRect (source coordinates, before the flip), trim offset,
//      rotation of rotated frames, then the flip (sprite XOR animation) mirrored inside the source box
//   3. minus origin, times scale, rotated by angle, plus origin + p
//   4. the camera zoom about the view centre: q = (v - size/2) * zoom + size/2
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/FlxAnimation.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxColor.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxRect.h"
#include "platform/render/DrawList.h"

class FlxShader;
class FlxCamera;

class FlxSprite : public FlxObject {
public:
    explicit FlxSprite(double x = 0, double y = 0, const FlxGraphicAsset& graphic = {});
    ~FlxSprite() override;
    const char* className() const override { return "flixel.FlxSprite"; }

    FlxAnimationController animation{this};
    // Subtracted from the position when drawing.
    FlxPoint offset;
    // Rotation and scale pivot, in source-box pixels; the frame centre after a new graphic.
    FlxPoint origin;
    FlxPoint scale{1, 1};
    // 0..1; draw clamps it, setAlpha at once.
    double alpha = 1;
    // ARGB; the RGB multiplies the texture, the alpha byte plays no part.
    uint32_t color = FlxColor::WHITE;
    bool flipX = false;
    bool flipY = false;
    // false: nearest filtering; true: linear.
    bool antialiasing = false;
    std::shared_ptr<FlxShader> shader;
    // In unscaled, unflipped source-box coordinates.
    std::optional<FlxRect> clipRect;
    // The current frame's untrimmed size; changes with the animation frame.
    int frameWidth = 0;
    int frameHeight = 0;
    // The graphic the frames come from (set by loadGraphic, makeGraphic and setFrames).
    std::shared_ptr<FlxGraphic> graphic;

    // The whole image, or grid cells of frameWidth x frameHeight when animated (0: the image height). A
    // missing image leaves the sprite without a graphic (size 0, nothing drawn) after one trace line.
    FlxSprite& loadGraphic(const FlxGraphicAsset& graphic, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, bool unique = false, const std::string& key = "");
    // A solid colour of logical size w x h, however large: it is one stretched pixel.
    FlxSprite& makeGraphic(int width, int height, uint32_t color = FlxColor::WHITE, bool unique = false,
                           const std::string& key = "");

    const std::shared_ptr<FlxAtlasFrames>& frames() const { return frames_; }
    // Frame 0 becomes current, frameWidth/Height and width/height take its source size, the origin is
    // centred, and every animation is dropped. Null: no graphic, size 0.
    void setFrames(std::shared_ptr<FlxAtlasFrames> frames);
    const std::shared_ptr<FlxFrame>& frame() const { return frame_; }
    int numFrames() const { return frames_ ? frames_->numFrames() : 0; }
    int frameIndex() const { return frameIndex_; }
    // Shows frame i of the frames (the animation calls this); frameWidth/Height follow it.
    void showFrame(int index);

    // Int sizes: both <= 0 change nothing; a side <= 0 copies the other side's scale. Hitbox unchanged.
    void setGraphicSize(double width = 0, double height = 0);
    // Hitbox from the scaled frame; offset so the scaled graphic stays centred on it; origin centred.
    void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin() { origin.set(frameWidth / 2.0, frameHeight / 2.0); }
    // The position plus half the current frame size (unscaled), unlike the hitbox midpoint.
    FlxPoint getGraphicMidpoint() const { return {x + frameWidth / 2.0, y + frameHeight / 2.0}; }

    virtual void setAlpha(double a);
    virtual void setColor(uint32_t c) { color = c; }
    virtual void setFlipX(bool f) { flipX = f; }
    virtual void setFlipY(bool f) { flipY = f; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    // The quad this sprite draws on a camera (camera pixels). False when nothing would show.
    bool computeQuad(const FlxCamera& camera, DrawQuad& out) const;

protected:
    // The RGB the texture is multiplied by; texts bake their colour into the pixels instead.
    virtual uint32_t drawTint() const { return color; }
    // Makes the pixels current before a draw (texts lay out and render here).
    virtual void prepareDraw() {}

private:
    std::shared_ptr<FlxAtlasFrames> frames_;
    std::shared_ptr<FlxFrame> frame_;
    int frameIndex_ = -1;
};

using FlxSpritePtr = std::shared_ptr<FlxSprite>;
