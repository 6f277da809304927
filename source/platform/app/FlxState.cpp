/*
 * Runs a screen and its overlay as a chain: opening and closing only record a request, which
 * tryUpdate applies between the parent's update and the overlay's. An overlay is itself a state,
 * so updating, drawing and destroying recurse down the chain.
 */
#include "platform/app/FlxState.h"

#include "platform/app/FlxGame.h"
#include "platform/app/FrameHooks.h"

FlxState::FlxState() = default;
FlxState::~FlxState() = default;

bool FlxState::switchTo(const std::shared_ptr<FlxState>&) {
    return true;
}

void FlxState::openSubState(std::shared_ptr<FlxSubState> s) {
    requestedSubState_ = std::move(s);
    requestSubReset_ = true;
}

void FlxState::closeSubState() {
    requestedSubState_ = nullptr;
    requestSubReset_ = true;
}

void FlxState::resetSubState() {
    requestSubReset_ = false;
    auto next = std::move(requestedSubState_);
    requestedSubState_ = nullptr;
    // Reopening the overlay already shown leaves it running, with no callbacks called.
    if (subState == next && next) return;
    if (subState) {
        // The local copy keeps the overlay alive through its callback and destroy, while subState
        // already reads null to them.
        auto old = subState;
        subState = nullptr;
        if (old->closeCallback) old->closeCallback();
        if (destroySubStates) old->destroy();
    }
    subState = next;
    if (!subState) return;
    subState->parentState = std::static_pointer_cast<FlxState>(shared_from_this());
    // A frozen parent must not see the key that opened the overlay as pressed again.
    if (!persistentUpdate) FrameHooks::get().run(FrameHooks::get().resetInput);
    // With destroySubStates off, an overlay can be opened again without a second create.
    if (!subState->created()) {
        subState->markCreated();
        subState->create();
    }
    if (subState->openCallback) subState->openCallback();
}

void FlxState::tryUpdate(double elapsed) {
    if (persistentUpdate || !subState) update(elapsed);
    // A request from the update above applies in this tick; one made by the overlay below waits
    // for the next.
    if (requestSubReset_) resetSubState();
    if (subState) subState->tryUpdate(elapsed);
}

void FlxState::draw() {
    if (persistentDraw || !subState) FlxGroup::draw();
    if (subState) subState->draw();
}

void FlxState::destroy() {
    if (destroyed_) return;
    requestedSubState_ = nullptr;
    if (subState) {
        auto s = subState;
        subState = nullptr;
        s->destroy();
    }
    FlxGroup::destroy();
}

FlxSubState::FlxSubState(uint32_t bg) {
    bgColor = bg;
}

void FlxSubState::close() {
    auto parent = parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}
