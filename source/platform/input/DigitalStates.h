#pragma once
// The per-frame state machine of a bank of digital inputs (keys or pad buttons), shared by the keyboard and
// the gamepads: JUST_PRESSED -> PRESSED -> JUST_RELEASED -> RELEASED, one step per frame.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/input/FlxInput.h"

class DigitalStates {
public:
    explicit DigitalStates(int size) : states_(size, FlxInputState::RELEASED) {}

    int size() const { return static_cast<int>(states_.size()); }
    int get(int i) const { return i >= 0 && i < size() ? states_[i] : FlxInputState::RELEASED; }
    bool matches(int i, int status) const { return FlxInputState::matches(get(i), status); }

    // Queued for the next advance. `source` tells apart physical inputs sharing one slot (left and right
    // SHIFT); the slot goes up only when every source is up.
    void press(int i, int source = 0) { pending_.push_back({i, source, true}); }
    void release(int i, int source = 0) { pending_.push_back({i, source, false}); }

    // One frame: last frame's transitions settle, then the queued events apply.
    void advance();
    // Everything reads released; inputs still held stay released until they go down again.
    void reset();

private:
    struct Pending {
        int index;
        int source;
        bool down;
    };
    void apply(const Pending& p);

    std::vector<int8_t> states_;
    std::vector<Pending> pending_;
    std::vector<int> deferredReleases_;
    std::vector<std::pair<int, int>> held_; // (index, source) physically down
};
