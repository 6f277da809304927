#include <gtest/gtest.h>

#include "window/WindowSupport.h"

#include <SDL.h>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/input/GamepadManager.h"

// A virtual controller through SDL's own game controller layer: plugged in, pressed, pushed and
// unplugged, as the window's event pump delivers it.
TEST(SdlGamepads, AVirtualControllerArrivesPressesAndLeaves) {
    // Other test windows may take the focus, and SDL drops pad events while the window lacks it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    REQUIRE_WINDOW(!app.window().isNull());
    FlxGame game(
        1280, 720, [] { return std::make_shared<FlxState>(); }, 1, 60, 60, true, false);
    game.step(1.0 / 60, 2);
    ASSERT_TRUE(FlxG::gamepads.hasBackend());

    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    game.step(1.0 / 60, 2);
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    auto pad = FlxG::gamepads.getByID(0);
    ASSERT_TRUE(pad);
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_TRUE(joy) << SDL_GetError();

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    game.step(1.0 / 60);
    EXPECT_TRUE(pad->justPressed.START);
    EXPECT_EQ(FlxG::gamepads.lastActive(), pad);
    game.step(1.0 / 60);
    EXPECT_TRUE(pad->pressed.START && !pad->justPressed.START);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    game.step(1.0 / 60);
    EXPECT_TRUE(pad->justReleased.START);
    EXPECT_TRUE(pad->justPressed.DPAD_LEFT);
    EXPECT_TRUE(pad->justPressed.LEFT_STICK_DIGITAL_UP);

    SDL_JoystickDetachVirtual(index);
    game.step(1.0 / 60, 2);
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
    EXPECT_FALSE(pad->connected);
}
