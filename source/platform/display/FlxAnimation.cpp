/*
 * Steps a sprite through named lists of frame indices. An animation's curFrame is a position in
 * its own list, and frameIndex turns that into an index into the sprite's frames. Each update, the
 * controller first repairs and shows the current position, then lets the current animation
 * advance; changes reach the sprite through frameChanged. Animations point back to their
 * controller with a plain pointer, which the controller clears when it replaces or removes one, so
 * an animation still held elsewhere no longer reaches it.
 */
#include "platform/display/FlxAnimation.h"

#include <algorithm>

#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxSprite.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

FlxAnimation::FlxAnimation(FlxAnimationController* parent, std::string n, std::vector<int> f, double fps,
                           bool loop, bool fx, bool fy)
    : name(std::move(n)), frames(std::move(f)), frameRate(fps), looped(loop), flipX(fx), flipY(fy),
      parent_(parent) {}

// Looped positions wrap both ways: with 4 frames, -1 becomes 3 and 5 becomes 1. Others are held at
// the ends, and finished is set only when the end passed is the one playback runs toward. A frame
// within range never clears finished.
void FlxAnimation::setCurFrame(int frame) {
    int n = numFrames();
    if (n == 0) {
        curFrame = 0;
        return;
    }
    if (frame >= 0 && frame < n) {
        curFrame = frame;
    } else if (looped) {
        curFrame = ((frame % n) + n) % n;
    } else if (frame < 0) {
        curFrame = 0;
        if (reversed) finished = true;
    } else {
        curFrame = n - 1;
        if (!reversed) finished = true;
    }
    if (parent_) parent_->frameChanged();
}

// The clamp matters because frames can be shortened while curFrame still points past the new end.
// An empty list gives -1, which frameChanged ignores.
int FlxAnimation::frameIndex() const {
    if (frames.empty()) return -1;
    return frames[static_cast<size_t>(std::clamp(curFrame, 0, numFrames() - 1))];
}

void FlxAnimation::play(bool force, bool rev, int frame) {
    // Asking again for an animation already running in the same direction only unpauses it, so a
    // caller may do so every frame without restarting it.
    if (!force && !finished && reversed == rev) {
        paused = false;
        return;
    }
    reversed = rev;
    paused = false;
    frameTimer = 0;
    // With a delay of 0 update never advances, so the animation counts as finished at once and
    // just shows its start frame.
    finished = delay() == 0;
    int last = numFrames() - 1;
    if (last < 0) {
        curFrame = 0;
        return;
    }
    frame = std::clamp(frame, 0, last);
    // The start frame counts from the end playback begins at: of 10 frames, frame 2 reversed is
    // position 9 - 2 = 7.
    curFrame = reversed ? last - frame : frame;
    if (parent_) parent_->frameChanged();
}

void FlxAnimation::restart() {
    play(true, reversed);
}

// Because finished is set too, a later unforced play starts over instead of only unpausing.
void FlxAnimation::stop() {
    finished = true;
    paused = true;
}

void FlxAnimation::finish() {
    stop();
    int last = numFrames() - 1;
    if (last >= 0) setCurFrame(reversed ? 0 : last);
}

// Goes back to the first position in the playing direction but stays stopped until played again.
void FlxAnimation::reset() {
    stop();
    curFrame = reversed ? std::max(0, numFrames() - 1) : 0;
    if (parent_) parent_->frameChanged();
}

// A running animation turns round where it is. A finished one is played again, and finished being
// set gets it past play's early return.
void FlxAnimation::reverse() {
    reversed = !reversed;
    if (finished) play(false, reversed);
}

void FlxAnimation::update(double elapsed) {
    double d = delay();
    if (d == 0 || finished || paused) return;
    frameTimer += elapsed;
    int last = numFrames() - 1;
    // Catches up after a long frame: with a delay of 0.1 and 0.25 elapsed, it moves two steps and
    // keeps 0.05 for the next update. The sprite is told once after the loop, so skipped steps are
    // not shown.
    while (frameTimer > d && !finished) {
        frameTimer -= d;
        if (reversed) {
            if (curFrame > 0)
                --curFrame;
            else if (looped)
                curFrame = last;
            else
                finished = true;
        } else {
            // The last step is held for a full delay before finished is set: three frames at 0.1
            // finish after 0.3, not 0.2.
            if (curFrame < last)
                ++curFrame;
            else if (looped)
                curFrame = 0;
            else
                finished = true;
        }
    }
    if (parent_) parent_->frameChanged();
}

// ---------------------------------------------------------------------------------------------------------

namespace {
struct Numbered {
    int index;
    int number;
};
} // namespace

// Orders matches by the number after the prefix, so "run2.png" comes before "run10.png" whatever
// their order in the atlas. Text without a number counts as 0.
std::vector<int> FlxAnimationController::framesByPrefix(const std::string& prefix) const {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    if (!frames) return {};
    std::vector<int> matches;
    for (int i = 0; i < frames->numFrames(); ++i)
        if (StringTools::startsWith(frames->frames[static_cast<size_t>(i)]->name, prefix))
            matches.push_back(i);
    if (matches.empty()) return matches;
    const std::string& first = frames->frames[static_cast<size_t>(matches[0])]->name;
    // The ending is measured on the first match, from its first dot after the prefix, and that
    // length is cut from every name. For "idle0003.png" with prefix "idle", 4 characters go at
    // each end and "0003" is parsed.
    auto dot = first.find('.', prefix.size());
    size_t postfixLen = dot == std::string::npos ? 0 : first.size() - dot;
    std::vector<Numbered> numbered;
    for (int i : matches) {
        const std::string& n = frames->frames[static_cast<size_t>(i)]->name;
        // Lengths are unsigned, so a name too short for both parts must not be subtracted.
        size_t len = n.size() >= prefix.size() + postfixLen ? n.size() - prefix.size() - postfixLen : 0;
        numbered.push_back({i, parseInt(n.substr(prefix.size(), len)).value_or(0)});
    }
    // Stable, so frames with equal numbers keep their atlas order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    std::vector<int> out;
    for (auto& nb : numbered)
        out.push_back(nb.index);
    return out;
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    int n = numFrames();
    std::vector<int> kept;
    // Indices outside the sprite's frames are dropped. If none remain, as when no frames are
    // loaded, an existing animation of this name is left alone.
    for (int f : frames)
        if (f >= 0 && f < n) kept.push_back(f);
    if (kept.empty()) return;
    auto anim = std::make_shared<FlxAnimation>(this, name, std::move(kept), frameRate, looped, flipX, flipY);
    for (auto& a : animations_)
        if (a->name == name) {
            // Replacing the current animation leaves none playing; the sprite keeps its frame
            // until the next play.
            if (curAnim == a) curAnim = nullptr;
            a->parent_ = nullptr;
            a = anim;
            return;
        }
    animations_.push_back(anim);
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
    auto frames = framesByPrefix(prefix);
    if (frames.empty()) {
        traceLimited("no frames start with \"", prefix, "\" for the animation ", name);
        return;
    }
    add(name, frames, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix,
                                          double frameRate, bool looped, bool flipX, bool flipY) {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    if (!frames) return;
    std::vector<int> picked;
    // Follows the order of the indices, and repeats are kept, so {0, 0, 2} holds the first frame
    // for two steps. An index with no matching frame is skipped.
    for (int want : indices) {
        for (int i = 0; i < frames->numFrames(); ++i) {
            const std::string& n = frames->frames[static_cast<size_t>(i)]->name;
            // Prefix and postfix must not overlap: "aba" starts with "ab" and ends with "ba", but
            // would give a negative number length.
            if (n.size() < prefix.size() + postfix.size()) continue;
            if (!StringTools::startsWith(n, prefix) || !StringTools::endsWith(n, postfix)) continue;
            auto number = parseInt(n.substr(prefix.size(), n.size() - prefix.size() - postfix.size()));
            if (number && *number == want) {
                picked.push_back(i);
                break;
            }
        }
    }
    if (picked.empty()) return;
    add(name, picked, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        double frameRate, bool looped, bool flipX, bool flipY) {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    if (!frames) return;
    std::vector<int> picked;
    for (auto& n : frameNames) {
        int i = frames->getIndexByName(n);
        if (i >= 0) picked.push_back(i);
    }
    add(name, picked, frameRate, looped, flipX, flipY);
}

void FlxAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
    auto anim = getByName(name);
    if (!anim) return;
    auto more = framesByPrefix(prefix);
    // Appending leaves curFrame valid, so a running animation carries on into the new frames.
    anim->frames.insert(anim->frames.end(), more.begin(), more.end());
}

void FlxAnimationController::remove(const std::string& name) {
    for (auto it = animations_.begin(); it != animations_.end(); ++it)
        if ((*it)->name == name) {
            if (curAnim == *it) curAnim = nullptr;
            (*it)->parent_ = nullptr;
            animations_.erase(it);
            return;
        }
}

// Detaches each animation before letting go of it, as others may still hold a reference.
void FlxAnimationController::destroyAnimations() {
    for (auto& a : animations_)
        a->parent_ = nullptr;
    animations_.clear();
    curAnim = nullptr;
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
    if (name.empty()) {
        if (curAnim) curAnim->stop();
        curAnim = nullptr;
        return;
    }
    auto anim = getByName(name);
    // An unknown name leaves the current animation playing.
    if (!anim) {
        traceLimited("no animation called \"", name, "\"");
        return;
    }
    // Stopping the old animation marks it finished, so returning to it later starts it afresh even
    // unforced.
    if (curAnim && curAnim != anim) curAnim->stop();
    curAnim = anim;
    anim->play(force, reversed, frame);
    // FlxAnimation::play returns early for one already running, without updating the sprite; this
    // call covers that case.
    frameChanged();
}

void FlxAnimationController::stop() {
    if (curAnim) curAnim->stop();
}
void FlxAnimationController::pause() {
    if (curAnim) curAnim->pause();
}
void FlxAnimationController::resume() {
    if (curAnim) curAnim->resume();
}
void FlxAnimationController::finish() {
    if (curAnim) curAnim->finish();
}
void FlxAnimationController::reset() {
    if (curAnim) curAnim->reset();
}

std::shared_ptr<FlxAnimation> FlxAnimationController::getByName(const std::string& name) const {
    for (auto& a : animations_)
        if (a->name == name) return a;
    return nullptr;
}

std::vector<std::string> FlxAnimationController::getNameList() const {
    std::vector<std::string> out;
    for (auto& a : animations_)
        out.push_back(a->name);
    return out;
}

int FlxAnimationController::numFrames() const {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    return frames ? frames->numFrames() : 0;
}

int FlxAnimationController::frameIndex() const {
    if (curAnim) return curAnim->frameIndex();
    return sprite_ ? sprite_->frameIndex() : -1;
}

void FlxAnimationController::setFrameIndex(int index) {
    // Returning here also keeps the clamp's upper bound from falling below 0.
    if (numFrames() == 0) return;
    index = std::clamp(index, 0, numFrames() - 1);
    if (curAnim) {
        // Move the current animation to the first step that shows this frame, or stop it there.
        auto it = std::find(curAnim->frames.begin(), curAnim->frames.end(), index);
        if (it != curAnim->frames.end()) {
            // Picks the first match: in {4, 5, 4}, index 4 moves to position 0 even from position
            // 2. The finished and paused flags are untouched.
            curAnim->curFrame = static_cast<int>(it - curAnim->frames.begin());
            frameChanged();
            return;
        }
        curAnim->stop();
        // Dropped as well as stopped, because sync would otherwise put the animation's own frame
        // back at the next update.
        curAnim = nullptr;
    }
    if (sprite_) sprite_->showFrame(index);
}

std::string FlxAnimationController::frameName() const {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    if (!frames) return "";
    auto f = frames->getByIndex(frameIndex());
    return f ? f->name : "";
}

void FlxAnimationController::setFrameName(const std::string& name) {
    auto frames = sprite_ ? sprite_->frames() : nullptr;
    if (!frames) return;
    int i = frames->getIndexByName(name);
    if (i >= 0) setFrameIndex(i);
}

void FlxAnimationController::update(double elapsed) {
    if (curAnim) {
        sync();
        curAnim->update(elapsed);
    }
}

void FlxAnimationController::sync() {
    if (!curAnim) return;
    int n = curAnim->numFrames();
    // Passing the same value back makes setCurFrame bring it into range. If 8 frames were cut to 3
    // at position 6, a looped animation goes to 0, and a forward one without looping goes to 2 and
    // finishes.
    if (n > 0 && (curAnim->curFrame < 0 || curAnim->curFrame >= n)) curAnim->setCurFrame(curAnim->curFrame);
    frameChanged();
}

// Shows the current animation's frame whichever animation called, so moving another one does not
// disturb the sprite. Nothing is done if the sprite already shows that frame.
void FlxAnimationController::frameChanged() {
    if (!curAnim || !sprite_) return;
    int idx = curAnim->frameIndex();
    if (idx >= 0 && idx != sprite_->frameIndex()) sprite_->showFrame(idx);
}
