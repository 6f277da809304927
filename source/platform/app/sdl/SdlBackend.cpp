/*
 * Points the platform's backend hooks at their SDL versions; this has to run before a window is
 * asked for, since openWindowVideo is empty until then.
 */
#include "platform/app/sdl/SdlBackend.h"

#include "platform/Backends.h"
#include "platform/input/FlxKey.h"
#include "platform/input/GamepadManager.h"

void registerSdlBackend() {
    openWindowVideo = &createSdlVideo;
    createGamepadBackend = &createSdlGamepadBackend;
    createSystemClipboard = &createSdlClipboard;
    flxKeyFromBackend = &sdlKeyToFlx;
    flxPadButtonFromBackend = &sdlPadButtonToFlx;
    backendSetTextInput = &sdlSetTextInput;
}
