// The input module's place in the frame: events are queued as they are pumped, states advance once per
// frame, and a screen switch or a freezing overlay resets them.
#include "platform/Registrations.h"
#include "platform/app/Application.h"
#include "platform/app/Events.h"
#include "platform/app/FlxG.h"
#include "platform/app/FrameHooks.h"
#include "platform/input/FlxAction.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"

KeyboardManager FlxG::keys;
GamepadManager FlxG::gamepads;
MouseManager FlxG::mouse;
InputFrontEnd FlxG::inputs;

namespace {
uint64_t inputEpoch = 0;
void noTextInput(bool) {}
int noKey(int, int) {
    return FlxKey::NONE;
}
int noPadButton(int) {
    return FlxGamepadInputID::NONE;
}
} // namespace

void (*backendSetTextInput)(bool on) = &noTextInput;
std::unique_ptr<GamepadBackend> (*createGamepadBackend)() = nullptr;
int (*flxKeyFromBackend)(int sym, int scancode) = &noKey;
int (*flxPadButtonFromBackend)(int button) = &noPadButton;

uint64_t FlxInputEpoch::current() {
    return inputEpoch;
}
void FlxInputEpoch::bump() {
    ++inputEpoch;
}

const char* toString(FlxInputDevice device) {
    switch (device) {
    case FlxInputDevice::NONE:
        return "NONE";
    case FlxInputDevice::IFACE:
        return "IFACE";
    case FlxInputDevice::KEYBOARD:
        return "KEYBOARD";
    case FlxInputDevice::MOUSE:
        return "MOUSE";
    case FlxInputDevice::GAMEPAD:
        return "GAMEPAD";
    case FlxInputDevice::OTHER:
        return "OTHER";
    case FlxInputDevice::ALL:
        return "ALL";
    }
    return "NONE";
}

namespace {

// Real pads only with a real window: headless runs (tests) see only the pads they connect themselves.
void startGamepadsOnce() {
    static bool tried = false;
    if (tried) return;
    auto& app = Application::current();
    if (!app.hasWindow() || app.window().isNull()) return;
    tried = true;
    if (createGamepadBackend) FlxG::gamepads.setBackend(createGamepadBackend());
}

} // namespace

void hookInput() {
    auto& hooks = FrameHooks::get();
    hooks.events.push_back([](const PlatformEvent& e) {
        FlxG::keys.handleEvent(e);
        FlxG::gamepads.handleEvent(e);
        FlxG::mouse.handleEvent(e);
    });
    hooks.input.push_back([](double) {
        startGamepadsOnce();
        FlxG::keys.update();
        FlxG::gamepads.update();
        FlxG::mouse.update();
    });
    hooks.resetInput.push_back([] {
        FlxG::keys.reset();
        FlxG::gamepads.reset();
        FlxG::mouse.reset();
    });
}
