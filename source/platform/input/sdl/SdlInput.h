#pragma once
// The input module's few direct calls into SDL, kept apart so the managers stay testable without it.
#include <memory>
#include <string>

// Text events on or off; does nothing while SDL's video is not running.
void backendSetTextInput(bool on);

// The game controller subsystem: opens pads by device index and closes them by instance id.
class GamepadBackend {
public:
    virtual ~GamepadBackend() = default;
    // The instance id of the opened pad, or -1; `name` gets the controller's name.
    virtual int open(int deviceIndex, std::string& name) = 0;
    virtual void close(int instance) = 0;
};

// Starts SDL's game controller subsystem (loading gamecontrollerdb.txt from the working folder when there
// is one); null, with a trace line, when it cannot start. Pads already plugged in arrive as added events.
std::unique_ptr<GamepadBackend> createSdlGamepadBackend();
