/*
 * Runs the cameras' follow movement and screen effects, and hands each camera's view to the
 * renderer. hookCameras ties CameraFrontEnd to the frame: update advances the active cameras, and
 * render collects, lets the state draw and then submits the draw lists. Flash, fade and shake
 * share one pattern: a start method resets a clock and stores a callback, update advances the
 * clock, and the end state is set before the callback runs, so a callback may start the next
 * effect or destroy the camera.
 */
#include "platform/camera/FlxCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Registrations.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxState.h"
#include "platform/input/MouseManager.h"

std::vector<std::shared_ptr<FlxCamera>> FlxCamera::defaultCameras;
uint64_t FlxCamera::drawFrame = 0;
CameraFrontEnd FlxG::cameras;

void hookCameras() {
    auto& h = FrameHooks::get();
    h.cameras.push_back([](double elapsed) { FlxG::cameras.update(elapsed); });
    h.resetCameras.push_back([] { FlxG::cameras.reset(); });
    h.drawCameras.push_back([] { FlxG::cameras.render(); });
}

namespace {

// Effect clocks compare with a little slack, so 60 steps of 1/60 s finish a 1 s effect.
constexpr double EPS = 1e-9;

// The callback leaves its slot before it runs, so it can start the same effect again with a new
// callback; clearing the slot afterwards would erase that new one.
void runOnce(std::function<void()>& fn) {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
}
} // namespace

FlxCamera::FlxCamera(double x_, double y_, int w, int h, double z)
    : x(x_), y(y_), width(w > 0 ? w : FlxG::width), height(h > 0 ? h : FlxG::height), zoom(z > 0 ? z : 1) {}

FlxCamera::~FlxCamera() = default;

void FlxCamera::follow(const std::shared_ptr<FlxObject>& t, FlxCameraFollowStyle s, double lerp) {
    target = t;
    style = s;
    followLerp = lerp;
}

void FlxCamera::focusOn(const FlxPoint& p) {
    scroll.set(p.x - width / 2.0, p.y - height / 2.0);
}

// Alpha above 0 marks a flash as running, so without force a second one is ignored along with its
// callback. A zero or negative duration ends at the next update.
void FlxCamera::flash(uint32_t c, double duration, std::function<void()> onComplete, bool force) {
    if (!force && flashAlpha_ > 0) return;
    flashColor_ = c;
    flashDuration_ = std::max(duration, 0.0);
    flashTime_ = 0;
    flashAlpha_ = 1;
    flashComplete_ = std::move(onComplete);
}

void FlxCamera::fade(uint32_t c, double duration, bool fadeIn, std::function<void()> onComplete, bool force) {
    if (!force && fadeRunning_) return;
    fadeColor_ = c;
    fadeDuration_ = std::max(duration, 0.0);
    fadeTime_ = 0;
    fadeIn_ = fadeIn;
    // A fade-in starts covered at 1 and falls to 0; a fade-out climbs from 0 and stays at 1 when
    // done, until another fade or stopFX.
    fadeAlpha_ = fadeIn ? 1 : 0;
    fadeRunning_ = true;
    fadeComplete_ = std::move(onComplete);
}

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force,
                      FlxAxes axes) {
    if (!force && shakeRunning_) return;
    shakeIntensity_ = intensity;
    shakeDuration_ = std::max(duration, 0.0);
    shakeTime_ = 0;
    shakeAxes_ = axes;
    shakeRunning_ = true;
    shakeComplete_ = std::move(onComplete);
}

// Pending callbacks are dropped, not run.
void FlxCamera::stopFX() {
    flashAlpha_ = 0;
    flashComplete_ = nullptr;
    fadeAlpha_ = 0;
    fadeRunning_ = false;
    fadeComplete_ = nullptr;
    shakeRunning_ = false;
    shakeOffset_.set(0, 0);
    shakeComplete_ = nullptr;
}

void FlxCamera::setZoom(double z) {
    // gameToView divides by zoom, so zero and non-finite values become 1 instead of reaching the
    // clamp.
    zoom = (z == 0 || !std::isfinite(z)) ? 1 : std::clamp(z, MIN_ZOOM, MAX_ZOOM);
}

FlxPoint FlxCamera::gameToView(double gx, double gy) const {
    // Scales about the camera's centre: with x 0, width 1280 and zoom 2, gx 0 maps to (0 - 640) /
    // 2 + 640 = 320, and gx 640 stays 640.
    return {(gx - x - width / 2.0) / zoom + width / 2.0, (gy - y - height / 2.0) / zoom + height / 2.0};
}

void FlxCamera::update(double elapsed) {
    updateFollow(elapsed);
    // Each effect may run game code that destroys this camera; stop once it has.
    updateFlash(elapsed);
    if (destroyed_) return;
    updateFade(elapsed);
    if (destroyed_) return;
    updateShake(elapsed);
}

void FlxCamera::updateFollow(double elapsed) {
    auto t = target.lock();
    if (!t) return;
    FlxPoint mid = t->getMidpoint();
    double wantX = mid.x + targetOffset.x - width / 2.0;
    double wantY = mid.y + targetOffset.y - height / 2.0;
    if (followLerp >= 1) {
        scroll.set(wantX, wantY);
        return;
    }
    // The lerp is per frame at 60 fps.
    double k = std::clamp(followLerp * elapsed * 60, 0.0, 1.0);
    // With followLerp 0.04, a step of 1/60 s covers 4% of the remaining gap and one of 1/30 s
    // covers 8%. The clamp to 1 makes a long frame land on the target instead of overshooting.
    scroll.add((wantX - scroll.x) * k, (wantY - scroll.y) * k);
}

void FlxCamera::updateFlash(double elapsed) {
    if (flashAlpha_ <= 0) return;
    flashTime_ += elapsed;
    // The end is tested before the division below, so a zero duration never divides by zero.
    if (flashTime_ >= flashDuration_ - EPS) {
        flashAlpha_ = 0;
        runOnce(flashComplete_);
        return;
    }
    flashAlpha_ = 1 - flashTime_ / flashDuration_;
}

void FlxCamera::updateFade(double elapsed) {
    if (!fadeRunning_) return;
    fadeTime_ += elapsed;
    if (fadeTime_ >= fadeDuration_ - EPS) {
        fadeAlpha_ = fadeIn_ ? 0 : 1;
        // Cleared before the callback, which may start another fade without force; returning at
        // once keeps that fade's fresh state untouched.
        fadeRunning_ = false;
        runOnce(fadeComplete_);
        return;
    }
    double t = fadeTime_ / fadeDuration_;
    fadeAlpha_ = fadeIn_ ? 1 - t : t;
}

void FlxCamera::updateShake(double elapsed) {
    if (!shakeRunning_) return;
    shakeTime_ += elapsed;
    if (shakeTime_ >= shakeDuration_ - EPS) {
        shakeRunning_ = false;
        shakeOffset_.set(0, 0);
        runOnce(shakeComplete_);
        return;
    }
    std::uniform_real_distribution<double> d(-1, 1);
    double ox = d(shakeRandom_), oy = d(shakeRandom_);
    // Intensity is a share of the camera's size: 0.01 on a width of 1280 shifts it by up to 12.8
    // either way.
    shakeOffset_.set(shakeAxes_ == FlxAxes::X || shakeAxes_ == FlxAxes::XY ? ox * shakeIntensity_ * width : 0,
                     shakeAxes_ == FlxAxes::Y || shakeAxes_ == FlxAxes::XY ? oy * shakeIntensity_ * height
                                                                           : 0);
}

void FlxCamera::destroy() {
    if (destroyed_) return;
    stopFX();
    target.reset();
    drawList.clear();
    FlxBasic::destroy();
}

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<FlxCamera> CameraFrontEnd::reset(std::shared_ptr<FlxCamera> cam) {
    auto old = std::move(list);
    list.clear();
    // A camera passed in that was already listed survives the reset.
    for (auto& c : old)
        if (c != cam) c->destroy();
    if (!cam) cam = std::make_shared<FlxCamera>();
    list.push_back(cam);
    // Set here rather than at static initialisation, when the mouse may not be constructed yet.
    if (!FlxG::mouse.defaultCamera)
        FlxG::mouse.defaultCamera = [](MouseCameraView& v) {
            auto c = FlxG::defaultCamera();
            if (!c) return false;
            v = MouseCameraView::of(*c);
            return true;
        };
    FlxG::camera = cam;
    FlxCamera::defaultCameras = {cam};
    return cam;
}

std::shared_ptr<FlxCamera> CameraFrontEnd::add(std::shared_ptr<FlxCamera> cam) {
    if (!cam) return cam;
    // Adding a camera twice lists it once, and defaultCameras is left alone.
    if (std::find(list.begin(), list.end(), cam) == list.end()) list.push_back(cam);
    if (!FlxG::camera) FlxG::camera = cam;
    return cam;
}

void CameraFrontEnd::remove(const std::shared_ptr<FlxCamera>& cam, bool destroy) {
    auto it = std::find(list.begin(), list.end(), cam);
    // An unlisted camera is left untouched, even when destroy is set.
    if (it == list.end()) return;
    list.erase(it);
    auto& defs = FlxCamera::defaultCameras;
    defs.erase(std::remove(defs.begin(), defs.end(), cam), defs.end());
    if (FlxG::camera == cam) FlxG::camera = list.empty() ? nullptr : list.front();
    if (destroy) cam->destroy();
}

void CameraFrontEnd::update(double elapsed) {
    // Works on a copy, so a camera's callbacks may add or remove cameras; one added now waits for
    // the next update, and one destroyed meanwhile is skipped.
    updating_ = list;
    for (auto& c : updating_)
        if (c->exists && c->active && !c->destroyed()) c->update(elapsed);
    updating_.clear();
}

void CameraFrontEnd::setBgColor(uint32_t c) {
    for (auto& cam : list)
        cam->bgColor = c;
}

void CameraFrontEnd::render() {
    rendering_ = list;
    auto& snapshot = rendering_;
    ++FlxCamera::drawFrame;
    for (auto& c : snapshot)
        c->collect();
    if (FlxG::state) FlxG::state->draw();
    auto& r = Application::current().window().renderer();
    for (auto& c : snapshot) {
        // Checked after the state has drawn, since drawing may hide or destroy a camera in the
        // snapshot.
        if (!c->exists || !c->visible || c->destroyed()) continue;
        CameraView v;
        v.x = c->x;
        v.y = c->y;
        v.width = c->width;
        v.height = c->height;
        v.offsetX = c->shakeOffset().x;
        v.offsetY = c->shakeOffset().y;
        v.bgColor = c->bgColor;
        v.alpha = std::clamp(c->alpha, 0.0, 1.0);
        v.angle = c->angle;
        v.color = c->color;
        v.flashColor = c->flashColor();
        v.flashAlpha = c->flashAlpha();
        v.fadeColor = c->fadeColor();
        v.fadeAlpha = c->fadeAlpha();
        v.smooth = c->antialiasing;
        r.drawCamera(v, c->drawList);
    }
    rendering_.clear();
}
