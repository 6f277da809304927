/*
 * Connects SDL's game controller and text input calls to the platform's input layer.
 * createSdlGamepadBackend starts the controller subsystem and returns the backend whose destructor
 * stops it again, so the backend's lifetime bounds the subsystem's use. open turns a device index
 * into an instance ID, and close takes that ID to find the controller again. The button
 * translation and the text input switch are free functions that keep no state.
 */
#include <SDL.h>
#include <filesystem>

#include "platform/app/sdl/SdlBackend.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/InputBackend.h"
#include "platform/util/Trace.h"

int sdlPadButtonToFlx(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return FlxGamepadInputID::A;
    case SDL_CONTROLLER_BUTTON_B:
        return FlxGamepadInputID::B;
    case SDL_CONTROLLER_BUTTON_X:
        return FlxGamepadInputID::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return FlxGamepadInputID::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return FlxGamepadInputID::BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return FlxGamepadInputID::GUIDE;
    case SDL_CONTROLLER_BUTTON_START:
        return FlxGamepadInputID::START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return FlxGamepadInputID::LEFT_STICK_CLICK;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return FlxGamepadInputID::RIGHT_STICK_CLICK;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return FlxGamepadInputID::LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return FlxGamepadInputID::RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return FlxGamepadInputID::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return FlxGamepadInputID::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return FlxGamepadInputID::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return FlxGamepadInputID::DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_MISC1:
        return FlxGamepadInputID::MISC1;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
        return FlxGamepadInputID::PADDLE1;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
        return FlxGamepadInputID::PADDLE2;
    case SDL_CONTROLLER_BUTTON_PADDLE3:
        return FlxGamepadInputID::PADDLE3;
    case SDL_CONTROLLER_BUTTON_PADDLE4:
        return FlxGamepadInputID::PADDLE4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        return FlxGamepadInputID::TOUCHPAD;
    default:
        // Buttons without a case, SDL's invalid value of -1 among them, come out as NONE.
        return FlxGamepadInputID::NONE;
    }
}

void sdlSetTextInput(bool on) {
    // Does nothing until the video subsystem is up, since SDL's text input belongs to it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

namespace {

class SdlGamepadBackend : public GamepadBackend {
public:
    ~SdlGamepadBackend() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    int open(int deviceIndex, std::string& name) override {
        // Joysticks for which SDL has no controller mapping are turned down here without a trace;
        // only a failed open is reported.
        if (!SDL_IsGameController(deviceIndex)) return -1;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            trace("cannot open gamepad ", deviceIndex, ": ", SDL_GetError());
            return -1;
        }
        const char* n = SDL_GameControllerName(c);
        // SDL may give no name, and building a std::string from a null pointer is undefined.
        name = n ? n : "";
        // A device index can shift when pads come and go, while an instance ID stays with the pad
        // for as long as it is connected.
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    }

    void close(int instance) override {
        // No handle is stored here; SDL looks it up, and an ID with no open controller is ignored.
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instance)) SDL_GameControllerClose(c);
    }
};

} // namespace

std::unique_ptr<GamepadBackend> createSdlGamepadBackend() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        trace("no gamepads: ", SDL_GetError());
        return nullptr;
    }
    std::error_code ec;
    // The file is optional and looked up in the working directory. If it fails to load, that is
    // traced and the backend is still created.
    if (std::filesystem::exists("gamecontrollerdb.txt", ec) &&
        SDL_GameControllerAddMappingsFromFile("gamecontrollerdb.txt") < 0)
        trace("gamecontrollerdb.txt: ", SDL_GetError());
    return std::make_unique<SdlGamepadBackend>();
}
