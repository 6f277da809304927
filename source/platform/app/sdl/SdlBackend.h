#pragma once
// The SDL backend's pieces, which its registration installs into the headless platform's seams.
#include <memory>

#include "platform/app/Video.h"
#include "platform/input/InputBackend.h"
#include "platform/ui/Clipboard.h"

std::unique_ptr<IVideo> createSdlVideo(const WindowConfig& config, std::string* error);
std::unique_ptr<GamepadBackend> createSdlGamepadBackend();
std::shared_ptr<ClipboardBackend> createSdlClipboard();
int sdlKeyToFlx(int sym, int scancode);
int sdlPadButtonToFlx(int button);
void sdlSetTextInput(bool on);
