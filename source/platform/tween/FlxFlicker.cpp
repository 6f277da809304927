/*
 * Blinks objects by pairing each one with a repeating timer whose loops toggle its visibility. A
 * shared list owns the running flickers, so they live on when the caller drops the returned
 * pointer, and it is searched to find an object's current flicker. Ending one restores the chosen
 * visibility, destroys its timer and takes it off the list.
 */
#include "platform/tween/FlxFlicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
std::vector<std::shared_ptr<FlxFlicker>>& running() {
    static std::vector<std::shared_ptr<FlxFlicker>> list;
    return list;
}

// Locking the weak pointer means an entry whose object has died yields null and cannot match a new
// object at the same address.
std::shared_ptr<FlxFlicker> find(const FlxBasic* obj) {
    for (auto& f : running())
        if (f->object.lock().get() == obj) return f;
    return nullptr;
}
} // namespace

FlxTimerManager& FlxFlicker::manager() {
    static FlxTimerManager timers;
    return timers;
}

std::shared_ptr<FlxFlicker> FlxFlicker::flicker(const std::shared_ptr<FlxBasic>& object, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                FlickerCallback completionCallback,
                                                FlickerCallback progressCallback) {
    if (!object) return nullptr;
    if (auto current = find(object.get())) {
        if (!forceRestart) return current;
        current->stop();
    }
    auto f = std::make_shared<FlxFlicker>();
    f->object = object;
    f->duration = duration;
    f->interval = interval;
    f->endVisibility = endVisibility;
    f->completionCallback = std::move(completionCallback);
    f->progressCallback = std::move(progressCallback);
    // A duration shorter than one interval still blinks once; slack keeps 0.3 / 0.1 at three loops.
    int loops = 0;
    // In floating point 0.3 / 0.1 falls just below 3 and would floor to 2. The upper clamp keeps
    // the cast within int, and loops left at 0 makes the timer repeat for ever.
    if (duration > 0) {
        double n = interval > 0 ? std::floor(duration / interval + 1e-9) : 1.0;
        loops = static_cast<int>(std::clamp(n, 1.0, 1e9));
    }
    // The flicker owns the timer and the timer owns this callback, so a strong pointer here would
    // form a cycle.
    std::weak_ptr<FlxFlicker> weak = f;
    f->timer = std::make_shared<FlxTimer>(manager());
    f->timer->start(
        interval,
        [weak](FlxTimer& t) {
            if (auto self = weak.lock()) self->tick(t);
        },
        loops);
    running().push_back(f);
    return f;
}

bool FlxFlicker::isFlickering(const std::shared_ptr<FlxBasic>& object) {
    return object && find(object.get()) != nullptr;
}

void FlxFlicker::stopFlickering(const std::shared_ptr<FlxBasic>& object) {
    if (!object) return;
    if (auto f = find(object.get())) f->stop();
}

void FlxFlicker::stop() {
    if (auto obj = object.lock()) obj->visible = endVisibility;
    release();
}

void FlxFlicker::release() {
    released_ = true;
    if (timer) timer->destroy();
    auto& list = running();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it); // may free this object: nothing after it
}

void FlxFlicker::tick(FlxTimer& t) {
    auto self =
        std::static_pointer_cast<FlxFlicker>(shared_from_this()); // release() must not free us mid-call
    auto obj = object.lock();
    if (!obj) {
        release();
        return;
    }
    obj->visible = !obj->visible;
    if (progressCallback) {
        auto cb = progressCallback;
        cb(*this);
    }
    // Stopping from the progress callback also marks the timer finished, so released_ is what
    // tells that from a natural end and holds back the completion callback.
    if (!released_ && t.loops > 0 && t.finished) {
        obj->visible = endVisibility;
        auto cb = completionCallback;
        // Released before the callback runs, so the callback finds the object no longer flickering
        // and can start a new flicker on it.
        release();
        if (cb) cb(*this);
    }
}

void FlxFlicker::clearAll() {
    manager().clear();
    running().clear();
}
