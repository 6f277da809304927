/*
 * Runs a real game without a window, one fixed step at a time, so that tests can decide exactly
 * which events fall into which frame. Events are injected first and take effect in the next frame,
 * where the probe screens call the test's function before their normal update. The key, pad and
 * mouse managers are globals that outlive a single game, so teardown releases everything in them
 * before the game is destroyed.
 */
#pragma once
// A headless game whose screen runs a test-supplied function each update, with helpers that feed key and
// pad events the way the window would. Every test leaves the input managers as it found them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/app/Application.h"
#include "platform/app/Events.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"

class ProbeState : public FlxState {
public:
    std::function<void(ProbeState&)> onUpdate;
    void update(double dt) override {
        // Runs ahead of the base update, so the function sees this frame's input first. An empty
        // function is skipped.
        if (onUpdate) onUpdate(*this);
        FlxState::update(dt);
    }
};

class ProbeSubState : public FlxSubState {
public:
    std::function<void(ProbeSubState&)> onUpdate;
    void update(double dt) override {
        if (onUpdate) onUpdate(*this);
        FlxSubState::update(dt);
    }
};

struct InputGame : ::testing::Test {
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<ProbeState> screen = std::make_shared<ProbeState>();

    void SetUp() override {
        Application::current().init(WindowConfig{}, true);
        // The factory hands out the same screen each time, which lets a test set its function
        // through the member after the game exists.
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return screen; }, 1, 60, 60, true, false);
        frame();
    }
    void TearDown() override {
        releaseEverything();
        game.reset();
    }

    // Each of the n steps counts as a 60th of a second, whatever time really passes.
    void frame(int n = 1) { game->step(1.0 / 60, n); }

    // Only queues the event; key states change with the next frame. The scancode separates
    // physical keys that share one code, such as the two shift keys.
    void key(PlatformEvent::Type type, int code, int scancode = 0, bool repeat = false) {
        PlatformEvent e;
        e.type = type;
        e.key = code;
        e.scancode = scancode;
        e.repeat = repeat;
        game->injectEvent(e);
    }
    void keyDown(int code, int scancode = 0) { key(PlatformEvent::Type::KeyDown, code, scancode); }
    void keyUp(int code, int scancode = 0) { key(PlatformEvent::Type::KeyUp, code, scancode); }
    // One frame with the key going down, or up.
    void press(int code) {
        keyDown(code);
        frame();
    }
    void release(int code) {
        keyUp(code);
        frame();
    }

    // The instance is the number the platform gives a device, not the slot id under which the
    // manager lists the pad.
    void padEvent(PlatformEvent::Type type, int instance, int button = 0) {
        PlatformEvent e;
        e.type = type;
        e.pad = instance;
        e.button = button;
        game->injectEvent(e);
    }

    static void releaseEverything() {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        // Releasing a key leaves it just released for a while. The second update makes sure that
        // this state has passed too, so the next test does not see a release that is not its own.
        FlxG::keys.update();
        FlxG::keys.update();
        for (auto& pad : FlxG::gamepads.getActiveGamepads())
            FlxG::gamepads.disconnect(pad->id);
        for (int b = 0; b < 3; ++b)
            FlxG::mouse.releaseButton(b);
        FlxG::mouse.update();
        FlxG::mouse.update();
    }
};
