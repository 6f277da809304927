#pragma once
// Where the input backend (SDL) plugs into the input module, so the managers need no backend of their own.
// Each seam is filled by the backend's registration; left empty, there is no text input and no pads.
#include <memory>
#include <string>

// Text events on or off; does nothing while the backend's video is not running.
extern void (*backendSetTextInput)(bool on);

// The game controller subsystem: opens pads by device index and closes them by instance id.
class GamepadBackend {
public:
    virtual ~GamepadBackend() = default;
    // The instance id of the opened pad, or -1; `name` gets the controller's name.
    virtual int open(int deviceIndex, std::string& name) = 0;
    virtual void close(int instance) = 0;
};

// Starts the backend's game controller subsystem (loading gamecontrollerdb.txt from the working folder when
// there is one); null, with a trace line, when it cannot start. Pads already plugged in arrive as added
// events.
extern std::unique_ptr<GamepadBackend> (*createGamepadBackend)();
