#pragma once
// A view of the game world: scroll, zoom about the view centre, a background colour and the screen
// effects (flash, fade, shake). Each camera collects its own draw list during a frame and is rendered into
// its own target; FlxG::cameras composites them in list order, the last on top.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/display/FlxBasic.h"
#include "platform/display/FlxColor.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxPoint.h"
#include "platform/render/DrawList.h"

enum class FlxCameraFollowStyle {
    LOCKON,
    PLATFORMER,
    TOPDOWN,
    TOPDOWN_TIGHT,
    SCREEN_BY_SCREEN,
    NO_DEAD_ZONE
};

class FlxCamera : public FlxBasic {
public:
    // A size of 0 takes the game size; a zoom of 0 means 1.
    explicit FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);
    ~FlxCamera() override;
    const char* className() const override { return "flixel.FlxCamera"; }

    // The cameras objects without a list of their own draw on.
    static std::vector<std::shared_ptr<FlxCamera>> defaultCameras;

    // Where the view sits in the game area.
    double x = 0;
    double y = 0;
    int width = 0;
    int height = 0;
    FlxPoint scroll;
    // Plain writes are the game's own; setZoom (writes by name) keeps it usable.
    double zoom = 1;
    double alpha = 1;
    double angle = 0;
    // The RGB tints the whole view.
    uint32_t color = FlxColor::WHITE;
    // Alpha 0 leaves the view transparent over the cameras below.
    uint32_t bgColor = FlxColor::BLACK;
    bool antialiasing = false;

    std::weak_ptr<FlxObject> target;
    FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
    double followLerp = 1;
    FlxPoint targetOffset;

    // Each update moves the scroll toward centring the target's midpoint; lerp 1 snaps. Null stops.
    void follow(const std::shared_ptr<FlxObject>& target,
                FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON, double lerp = 1);
    // Centres the view on a world point.
    void focusOn(const FlxPoint& point);
    // 0 and non-numbers mean 1, as for a new camera; anything else is held within [MIN_ZOOM, MAX_ZOOM], so
    // nothing divides by zero and a full-view graphic sized by 1 / zoom stays of a sane size.
    void setZoom(double z);
    static constexpr double MIN_ZOOM = 0.01, MAX_ZOOM = 100;

    // A full-view colour fading from opaque to clear. Unforced, it is ignored while a flash runs.
    void flash(uint32_t color = FlxColor::WHITE, double duration = 1,
               std::function<void()> onComplete = nullptr, bool force = false);
    // fadeIn false covers the view and stays covered; true starts covered and uncovers. Unforced, it is
    // ignored while a fade runs. onComplete runs once, and never after destroy.
    void fade(uint32_t color = FlxColor::BLACK, double duration = 1, bool fadeIn = false,
              std::function<void()> onComplete = nullptr, bool force = false);
    // A random offset each frame of up to intensity x the view size.
    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
               bool force = true, FlxAxes axes = FlxAxes::XY);
    void stopFX();

    bool flashing() const { return flashAlpha_ > 0; }
    bool fading() const { return fadeRunning_; }
    bool shaking() const { return shakeRunning_; }
    // The effect overlays' current opacity (0..1, before the colour's own alpha).
    double flashAlpha() const { return flashAlpha_; }
    double fadeAlpha() const { return fadeAlpha_; }
    uint32_t flashColor() const { return flashColor_; }
    uint32_t fadeColor() const { return fadeColor_; }
    FlxPoint shakeOffset() const { return shakeOffset_; }

    // Game-area coordinates to this view's screen coordinates (inverse of position and zoom).
    FlxPoint gameToView(double gx, double gy) const;
    // The world rectangle the view shows.
    double viewLeft() const { return scroll.x + (width - width / zoom) / 2; }
    double viewTop() const { return scroll.y + (height - height / zoom) / 2; }
    double viewWidth() const { return width / zoom; }
    double viewHeight() const { return height / zoom; }

    void update(double elapsed) override;
    void destroy() override;

    // Filled by sprites during the draw, consumed when the camera is rendered.
    DrawList drawList;
    // The draw list for this frame's draw, emptied first if it still holds an earlier frame's quads (a
    // camera outside FlxG::cameras is never rendered, and must not grow without end).
    DrawList& collect() {
        if (collectedFrame_ != drawFrame) {
            drawList.clear();
            collectedFrame_ = drawFrame;
        }
        return drawList;
    }
    // Counts the frames FlxG::cameras has rendered.
    static uint64_t drawFrame;

private:
    void updateFollow(double elapsed);
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);

    uint32_t flashColor_ = FlxColor::WHITE;
    double flashDuration_ = 0, flashTime_ = 0, flashAlpha_ = 0;
    std::function<void()> flashComplete_;

    uint32_t fadeColor_ = FlxColor::BLACK;
    double fadeDuration_ = 0, fadeTime_ = 0, fadeAlpha_ = 0;
    bool fadeIn_ = false, fadeRunning_ = false;
    std::function<void()> fadeComplete_;

    double shakeIntensity_ = 0, shakeDuration_ = 0, shakeTime_ = 0;
    bool shakeRunning_ = false;
    FlxAxes shakeAxes_ = FlxAxes::XY;
    FlxPoint shakeOffset_;
    std::function<void()> shakeComplete_;
    std::minstd_rand shakeRandom_{12345};
    uint64_t collectedFrame_ = 0;
};

using FlxCameraPtr = std::shared_ptr<FlxCamera>;

// FlxG::cameras: the cameras in draw order.
class CameraFrontEnd {
public:
    std::vector<std::shared_ptr<FlxCamera>> list;

    // Drops every camera; cam (or a new one) becomes FlxG::camera and the only default camera.
    std::shared_ptr<FlxCamera> reset(std::shared_ptr<FlxCamera> cam = nullptr);
    // Appends: draw order is list order, so the last added is on top.
    std::shared_ptr<FlxCamera> add(std::shared_ptr<FlxCamera> cam);
    void remove(const std::shared_ptr<FlxCamera>& cam, bool destroy = true);

    // The effects and follow of every camera.
    void update(double elapsed);
    // Collects the state's draw lists and renders each camera into the renderer.
    void render();
    // Sets bgColor on every camera.
    void setBgColor(uint32_t color);

private:
    // The list as a walk began (a camera may be added meanwhile); reused, so a frame allocates nothing.
    std::vector<std::shared_ptr<FlxCamera>> updating_, rendering_;
};
