/*
 * Steps a bank of button states once per frame from queued presses and releases. advance settles
 * the last transitions, shows the releases held back, then applies the queue in order, while held_
 * remembers across frames which sources are down.
 */
#include "platform/input/DigitalStates.h"

#include <algorithm>

void DigitalStates::advance() {
    for (auto& s : states_) {
        if (s == FlxInputState::JUST_PRESSED)
            s = FlxInputState::PRESSED;
        else if (s == FlxInputState::JUST_RELEASED)
            s = FlxInputState::RELEASED;
    }
    // Has to follow the loop above, which turns a tapped key's JUST_PRESSED into the PRESSED
    // tested here.
    for (int i : deferredReleases_)
        if (states_[i] == FlxInputState::PRESSED) states_[i] = FlxInputState::JUST_RELEASED;
    deferredReleases_.clear();
    auto events = std::move(pending_);
    pending_.clear();
    for (auto& p : events)
        apply(p);
}

// held_ is kept, so a repeated down from a held key is still ignored.
void DigitalStates::reset() {
    std::fill(states_.begin(), states_.end(), FlxInputState::RELEASED);
    deferredReleases_.clear();
}

void DigitalStates::apply(const Pending& p) {
    if (p.index < 0 || p.index >= size()) return;
    auto& s = states_[p.index];
    auto key = std::make_pair(p.index, p.source);
    if (p.down) {
        // A second down without an up is a repeat.
        if (std::find(held_.begin(), held_.end(), key) != held_.end()) return;
        held_.push_back(key);
        // Down, up, down in one frame cancels the release owed and reads as a single press.
        std::erase(deferredReleases_, p.index);
        if (s == FlxInputState::RELEASED || s == FlxInputState::JUST_RELEASED)
            s = FlxInputState::JUST_PRESSED;
        return;
    }
    std::erase(held_, key);
    if (std::any_of(held_.begin(), held_.end(), [&](auto& h) { return h.first == p.index; })) return;
    if (s == FlxInputState::PRESSED) s = FlxInputState::JUST_RELEASED;
    // Down and up in one frame: the press shows this frame, the release the next.
    else if (s == FlxInputState::JUST_PRESSED)
        deferredReleases_.push_back(p.index);
}
