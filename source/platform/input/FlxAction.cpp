/*
 * Answers whether a named action fires, working it out once per input epoch and caching the
 * result. A check drops destroyed inputs, tests the rest and runs the callback on a hit; changing
 * the inputs voids the cache. Sets pass update and destroy on to their actions.
 */
#include "platform/input/FlxAction.h"

#include <algorithm>

#include "platform/app/FlxG.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/KeyboardManager.h"

bool FlxActionInputDigitalKeyboard::check() const {
    return !destroyed() && FlxG::keys.checkStatus(inputID, trigger);
}

bool FlxActionInputDigitalGamepad::check() const {
    if (destroyed()) return false;
    if (deviceID == -1) return FlxG::gamepads.anyHasStatus(inputID, trigger);
    auto pad = FlxG::gamepads.getByID(deviceID);
    // No pad under that id counts as not triggered.
    return pad && pad->checkStatus(inputID, trigger);
}

bool FlxActionDigital::check() {
    uint64_t now = FlxInputEpoch::current();
    if (checkedEpoch_ == now) return triggered_;
    // Stored before the callback runs, so a callback that calls check() gets the cached answer
    // instead of recursing.
    checkedEpoch_ = now;
    std::erase_if(inputs, [](const FlxActionInputPtr& i) { return !i || i->destroyed(); });
    triggered_ =
        std::any_of(inputs.begin(), inputs.end(), [](const FlxActionInputPtr& i) { return i->check(); });
    if (triggered_ && callback) callback(*this);
    return triggered_;
}

FlxActionDigital& FlxActionDigital::addKey(int key, int trigger) {
    return add(std::make_shared<FlxActionInputDigitalKeyboard>(key, trigger));
}

FlxActionDigital& FlxActionDigital::addGamepad(int inputID, int trigger, int gamepadID) {
    return add(std::make_shared<FlxActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

FlxActionDigital& FlxActionDigital::add(const FlxActionInputPtr& input) {
    if (!input || std::find(inputs.begin(), inputs.end(), input) != inputs.end()) return *this;
    inputs.push_back(input);
    // Set to the value that marks nothing as checked, so the next check starts afresh. If the
    // action had already fired this frame, its callback can therefore run again.
    checkedEpoch_ = ~uint64_t{0};
    return *this;
}

void FlxActionDigital::remove(const FlxActionInputPtr& input, bool destroy) {
    auto it = std::find(inputs.begin(), inputs.end(), input);
    if (it == inputs.end()) return;
    // Marks the shared object itself, so other actions holding this input stop firing too; pass
    // false to detach it from this action alone.
    if (destroy) (*it)->destroy();
    inputs.erase(it);
    checkedEpoch_ = ~uint64_t{0};
}

void FlxActionDigital::removeAll(bool destroy) {
    if (destroy)
        for (auto& i : inputs)
            if (i) i->destroy();
    inputs.clear();
    checkedEpoch_ = ~uint64_t{0};
}

void FlxActionDigital::destroy() {
    removeAll(true);
    callback = nullptr;
}

bool FlxActionSet::add(const FlxActionDigitalPtr& action) {
    if (!action || std::find(digitalActions.begin(), digitalActions.end(), action) != digitalActions.end())
        return false;
    digitalActions.push_back(action);
    return true;
}

void FlxActionSet::update() {
    // This silences the per-frame callbacks only; a direct check() on an action still answers.
    if (!active) return;
    for (auto& a : digitalActions)
        a->update();
}

// Destroying an action destroys its inputs, so an input shared with another set goes dead there as
// well.
void FlxActionSet::destroy() {
    for (auto& a : digitalActions)
        a->destroy();
    digitalActions.clear();
}

// Returns the set's index; a set that is already registered keeps its old one.
int FlxActionManager::addSet(std::shared_ptr<FlxActionSet> set) {
    auto it = std::find(sets.begin(), sets.end(), set);
    if (it != sets.end()) return static_cast<int>(it - sets.begin());
    sets.push_back(std::move(set));
    return static_cast<int>(sets.size()) - 1;
}
