#pragma once
// What the window system tells the game, in the platform's own terms. The SDL backend fills these; tests
// inject them.
#include <cstdint>
#include <string>

struct PlatformEvent {
    enum class Type {
        Quit,
        FocusGained,
        FocusLost,
        Resized,
        KeyDown,
        KeyUp,
        TextInput,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        PadAdded,
        PadRemoved,
        PadButtonDown,
        PadButtonUp,
        PadAxis,
    };
    Type type = Type::Quit;
    int key = 0;      // KeyDown/KeyUp: the key code (FlxKey); -1 when unknown
    int scancode = 0; // backend scancode
    int sym = 0;      // backend key symbol; the input module maps it to a key code
    bool repeat = false;
    std::string text; // TextInput
    int x = 0, y = 0; // mouse, in window pixels; Resized: the new size
    int button = 0;   // mouse button (0 left, 1 middle, 2 right) or pad button id
    int wheel = 0;
    int pad = -1; // pad instance id
    int axis = 0;
    double value = 0; // axis value, -1..1
};
