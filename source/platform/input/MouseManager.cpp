/*
 * Keeps the pointer, wheel and buttons as readings that change once per frame. Events only store
 * the window position, add up wheel notches and feed the button states; update() turns these into
 * game and world coordinates and then copies the button states into the public flags. Hit tests
 * use the converted position, so they answer for the last update() and not for events still
 * waiting.
 */
#include "platform/input/MouseManager.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Events.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxObject.h"

MouseManager::MouseManager() = default;

bool MouseManager::overlaps(const ObjectPtr& objectOrGroup, const std::shared_ptr<FlxCamera>& camera) const {
    if (!objectOrGroup) return false;
    // A negative count marks something that is not a group. Groups are searched recursively, an
    // empty one gives false, and a null member is caught by the check above.
    if (int n = objectOrGroup->reflectMemberCount(); n >= 0) {
        for (int i = 0; i < n; ++i)
            if (overlaps(objectOrGroup->reflectMember(static_cast<size_t>(i)), camera)) return true;
        return false;
    }
    auto* object = dynamic_cast<FlxObject*>(objectOrGroup.get());
    if (!object) return false;
    auto over = [&](const std::shared_ptr<FlxCamera>& cam) {
        if (!cam) return false;
        MousePosition p = getScreenPosition(cam);
        FlxPoint at = object->getScreenPosition(cam);
        // Both points have the camera's zoom undone, so the plain width and height apply. The far
        // edges are excluded: an object at 50 with width 100 covers 50 up to but not including
        // 150, so neighbours sharing an edge are not both hit.
        return p.x >= at.x && p.x < at.x + object->width && p.y >= at.y && p.y < at.y + object->height;
    };
    if (camera) return over(camera);
    // A copy: the list may be the default cameras, which a callback could change.
    auto cams = object->drawCameras();
    return std::any_of(cams.begin(), cams.end(), over);
}

MousePosition MouseManager::windowToGame(double wx, double wy, int windowW, int windowH) {
    // Without a usable size there is no scale to divide by, so the window position is returned
    // unchanged.
    if (windowW <= 0 || windowH <= 0 || FlxG::width <= 0 || FlxG::height <= 0) return {wx, wy};
    // The smaller ratio fits the whole game area. A 1280x720 game in a 1920x1200 window gets
    // min(1.5, 1.67) = 1.5 and bars of 60 pixels above and below, so window point (960, 600)
    // becomes (640, 360).
    double scale =
        std::min(static_cast<double>(windowW) / FlxG::width, static_cast<double>(windowH) / FlxG::height);
    double offX = (windowW - FlxG::width * scale) / 2;
    double offY = (windowH - FlxG::height * scale) / 2;
    return {(wx - offX) / scale, (wy - offY) / scale};
}

MousePosition MouseManager::getScreenPosition(const MouseCameraView& c) const {
    double zoom = c.zoom != 0 ? c.zoom : 1;
    // Zoom works about the camera's centre: for a camera at 0 with width 1280 and zoom 2, screenX
    // 960 becomes (960 - 640) / 2 + 640 = 800.
    return {(screenX - c.x - c.width / 2) / zoom + c.width / 2,
            (screenY - c.y - c.height / 2) / zoom + c.height / 2};
}

MousePosition MouseManager::getWorldPosition(const MouseCameraView& c) const {
    auto p = getScreenPosition(c);
    // Scroll is in world units, so it is added only after the zoom is undone.
    return {p.x + c.scrollX, p.y + c.scrollY};
}

void MouseManager::moveTo(double wx, double wy) {
    windowX_ = wx;
    windowY_ = wy;
}

void MouseManager::pressButton(int button) {
    buttons_.press(button);
}
void MouseManager::releaseButton(int button) {
    buttons_.release(button);
}
void MouseManager::scroll(int notches) {
    pendingWheel_ += notches;
}

void MouseManager::handleEvent(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    switch (e.type) {
    case T::MouseMove:
        moveTo(e.x, e.y);
        break;
    case T::MouseDown:
        // Button events carry a position too, so a click counts where it happened even if no move
        // event came before it.
        moveTo(e.x, e.y);
        pressButton(e.button);
        break;
    case T::MouseUp:
        moveTo(e.x, e.y);
        releaseButton(e.button);
        break;
    case T::MouseWheel:
        scroll(e.wheel);
        break;
    default:
        break;
    }
}

void MouseManager::update() {
    buttons_.advance();
    wheel = pendingWheel_;
    pendingWheel_ = 0;
    auto& window = Application::current().window();
    auto p = windowToGame(windowX_, windowY_, window.width(), window.height());
    screenX = p.x;
    screenY = p.y;
    MouseCameraView cam;
    if (defaultCamera && defaultCamera(cam)) {
        auto w = getWorldPosition(cam);
        x = w.x;
        y = w.y;
    } else {
        x = screenX;
        y = screenY;
    }
    // The initial -1 equals neither 0 nor 1, so the first update always tells the window; later
    // ones do so only on a change.
    if (cursorShown_ != static_cast<int>(visible)) {
        cursorShown_ = visible;
        window.setCursorVisible(visible);
    }
    refresh();
}

// Leaves the pointer position alone; only buttons and the current wheel reading are cleared.
void MouseManager::reset() {
    buttons_.reset();
    wheel = 0;
    refresh();
}

void MouseManager::refresh() {
    pressed = buttons_.matches(LEFT, FlxInputState::PRESSED);
    justPressed = buttons_.matches(LEFT, FlxInputState::JUST_PRESSED);
    justReleased = buttons_.matches(LEFT, FlxInputState::JUST_RELEASED);
    pressedRight = buttons_.matches(RIGHT, FlxInputState::PRESSED);
    justPressedRight = buttons_.matches(RIGHT, FlxInputState::JUST_PRESSED);
    justReleasedRight = buttons_.matches(RIGHT, FlxInputState::JUST_RELEASED);
    pressedMiddle = buttons_.matches(MIDDLE, FlxInputState::PRESSED);
    justPressedMiddle = buttons_.matches(MIDDLE, FlxInputState::JUST_PRESSED);
    justReleasedMiddle = buttons_.matches(MIDDLE, FlxInputState::JUST_RELEASED);
}
