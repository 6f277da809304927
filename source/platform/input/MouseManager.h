#pragma once
// The mouse in game coordinates: the window position goes back through the letterbox that fits the game
// area into the window, then through a camera's position, zoom and scroll.
#include <functional>
#include <memory>

#include "platform/input/DigitalStates.h"
#include "platform/util/Object.h"

struct PlatformEvent;
class FlxCamera;

// What the mouse needs to know of a camera: where it sits in the game area, its size, its zoom (about its
// centre) and its scroll.
struct MouseCameraView {
    double x = 0, y = 0;
    double width = 0, height = 0;
    double zoom = 1;
    double scrollX = 0, scrollY = 0;

    // Any camera-like object with x, y, width, height, zoom and scroll.{x,y}.
    template <typename Cam> static MouseCameraView of(const Cam& c) {
        return {static_cast<double>(c.x),       static_cast<double>(c.y),    static_cast<double>(c.width),
                static_cast<double>(c.height),  static_cast<double>(c.zoom), static_cast<double>(c.scroll.x),
                static_cast<double>(c.scroll.y)};
    }
};

struct MousePosition {
    double x = 0, y = 0;
};

class MouseManager {
public:
    static constexpr int LEFT = 0, MIDDLE = 1, RIGHT = 2;

    MouseManager();
    MouseManager(const MouseManager&) = delete;
    MouseManager& operator=(const MouseManager&) = delete;

    // In the game area (0..FlxG::width, 0..FlxG::height; outside it in the letterbox bars).
    double screenX = 0, screenY = 0;
    // In the world of the default camera (its scroll and zoom).
    double x = 0, y = 0;

    // The left button, read like a key; the other buttons through checkStatus.
    bool pressed = false, justPressed = false, justReleased = false;
    bool pressedRight = false, justPressedRight = false, justReleasedRight = false;
    bool pressedMiddle = false, justPressedMiddle = false, justReleasedMiddle = false;
    // This frame's wheel notches, up positive; 0 in a frame without wheel movement.
    int wheel = 0;
    // The cursor is shown or hidden at the next frame.
    bool visible = true;

    bool checkStatus(int button, int status) const { return buttons_.matches(button, status); }

    // The position inside a camera's view (its zoom undone, scroll not added) and in its world.
    MousePosition getScreenPosition(const MouseCameraView& camera) const;
    MousePosition getWorldPosition(const MouseCameraView& camera) const;
    template <typename Cam> MousePosition getScreenPosition(const std::shared_ptr<Cam>& camera) const {
        return camera ? getScreenPosition(MouseCameraView::of(*camera)) : MousePosition{screenX, screenY};
    }
    template <typename Cam> MousePosition getWorldPosition(const std::shared_ptr<Cam>& camera) const {
        return camera ? getWorldPosition(MouseCameraView::of(*camera)) : MousePosition{screenX, screenY};
    }

    // Whether the pointer is over the object's hitbox (or over any member's, for a group) as that camera
    // shows it, with its zoom and scroll and the object's scroll factor; without a camera, as any camera the
    // object draws on shows it.
    bool overlaps(const ObjectPtr& objectOrGroup, const std::shared_ptr<FlxCamera>& camera = nullptr) const;

    // The default camera for x and y; without one, x and y equal screenX and screenY. Set by the camera
    // module.
    std::function<bool(MouseCameraView&)> defaultCamera;

    // Window pixels to game coordinates, for a window of that size and the current game area.
    static MousePosition windowToGame(double wx, double wy, int windowW, int windowH);

    // Feed the next frame's advance, as the window's events would.
    void moveTo(double windowX, double windowY);
    void pressButton(int button);
    void releaseButton(int button);
    void scroll(int notches);

    void handleEvent(const PlatformEvent& e);
    void update();
    // Every button reads released.
    void reset();

private:
    void refresh();
    DigitalStates buttons_{3};
    double windowX_ = 0, windowY_ = 0;
    int pendingWheel_ = 0;
    int cursorShown_ = -1; // what the window was last told; -1 before the first frame
};
