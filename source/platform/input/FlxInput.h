#pragma once
// The vocabulary shared by keys, pad buttons and actions: the per-frame state of one input and the kind of
// device an action input listens to.
#include <cstdint>

// Trigger states are plain ints so bindings can be stored, compared and passed by name.
struct FlxInputState {
    static constexpr int JUST_RELEASED = -1;
    static constexpr int RELEASED = 0;
    static constexpr int PRESSED = 1;
    static constexpr int JUST_PRESSED = 2;

    // Whether an input whose current state is `current` satisfies a query for `wanted`: a just-pressed input
    // also counts as pressed, a just-released one also as released.
    static constexpr bool matches(int current, int wanted) {
        switch (wanted) {
        case PRESSED:
            return current == PRESSED || current == JUST_PRESSED;
        case JUST_PRESSED:
            return current == JUST_PRESSED;
        case JUST_RELEASED:
            return current == JUST_RELEASED;
        case RELEASED:
            return current == RELEASED || current == JUST_RELEASED;
        default:
            return false;
        }
    }
};

enum class FlxInputDevice : int8_t { NONE, IFACE, KEYBOARD, MOUSE, GAMEPAD, OTHER, ALL };

// "KEYBOARD", "GAMEPAD", "MOUSE", ...
const char* toString(FlxInputDevice device);

// Bumped whenever any input state changes (each frame's advance, a reset), so per-frame caches know when
// to look again.
struct FlxInputEpoch {
    static uint64_t current();
    static void bump();
};
