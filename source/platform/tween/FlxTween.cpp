/*
 * Moves values over time: a manager advances its tweens each update, and each tween turns elapsed
 * time into eased progress and passes it to its subclass's apply. The subclasses write object
 * fields, reflected properties, colours or plain numbers. Start values are read in begin once the
 * delay has passed, not when the tween is made. Callbacks may cancel, restart or add tweens during
 * an update, so the manager walks a snapshot and compares generation counters before it completes
 * anything.
 */
#include "platform/tween/FlxTween.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Reflect.h"
#include "platform/util/Trace.h"

namespace {
// Frame times are sums of 1/60 and the like; without slack a tween due at exactly 3.5 s could end a frame
// late.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

// Returned by reference, so the two functions can be replaced; VarTween checks both for null
// before using them.
TweenPropertyAccess& FlxTween::propertyAccess() {
    static TweenPropertyAccess access{Reflect::getProperty, Reflect::setProperty};
    return access;
}

FlxTween::FlxTween(double duration_, TweenOptions&& options)
    : duration(duration_), startDelay(options.startDelay), ease(options.ease), type(options.type),
      onUpdate(std::move(options.onUpdate)), onComplete(std::move(options.onComplete)),
      manager_(&globalManager) {}

// Clearing started_ makes begin run again, so a restarted tween takes fresh start values. The
// tween must already be owned by a shared_ptr, and one still in the manager keeps its slot.
void FlxTween::start() {
    elapsed_ = 0;
    percent_ = 0;
    scale_ = 0;
    started_ = false;
    finished = false;
    active = true;
    ++generation_;
    if (!inManager_) manager_->add(std::static_pointer_cast<FlxTween>(shared_from_this()));
}

void FlxTween::cancel() {
    // Invalidates a completion already queued for this frame, and tells an advance in progress
    // that the tween was cancelled under it.
    ++generation_;
    active = false;
    if (inManager_) manager_->remove(this);
}

void FlxTween::destroy() {
    cancel();
    // Callers of callbacks hold their own copy, so this is safe from inside one.
    onUpdate = nullptr;
    onComplete = nullptr;
}

// Returns true only when the tween reached its end and nothing cancelled or restarted it on the
// way. A duration that is zero, negative or NaN makes no progress here.
bool FlxTween::advance(double elapsed) {
    if (!active || finished || !(duration > 0)) return false;
    if (!targetAlive()) {
        cancel();
        return false;
    }
    elapsed_ += elapsed;
    if (elapsed_ < startDelay - TIME_EPSILON) return false;
    // Taken before begin and apply, because both can run game code that cancels or restarts this
    // tween.
    const uint32_t generation = generation_;
    if (!started_) {
        started_ = true;
        begin();
    }
    // With a delay of 1 and a duration of 2, elapsed time 2 gives run = 1 and percent 0.5. The
    // slack on the delay can leave run slightly below 0, which the clamp lifts.
    const double run = elapsed_ - startDelay;
    const bool done = run >= duration - TIME_EPSILON;
    percent_ = done ? 1.0 : std::clamp(run / duration, 0.0, 1.0);
    // The end is pinned to 1 whatever the curve returns there; without an ease the progress is
    // used as it is.
    scale_ = done ? 1.0 : (ease ? ease(percent_) : percent_);
    apply(scale_, done);
    // Set before onUpdate so that the callback sees the final state on the last frame.
    if (done) finished = true;
    if (onUpdate) {
        auto cb = onUpdate;
        cb(*this);
    }
    return done && generation == generation_;
}

void FlxTweenManager::add(const FlxTweenPtr& tween) {
    // Drops empty slots once they exceed 32 and fill over half the list: 40 of 70 compacts, 40 of
    // 100 does not. update returns early when all slots are empty, so it would not clear those
    // itself.
    if (updating_ == 0 && holes_ > 32 && holes_ * 2 > tweens_.size()) compact();
    tween->slot_ = tweens_.size();
    tweens_.push_back(tween);
    tween->inManager_ = true;
}

// Empties the slot instead of erasing it, so removal needs no search and the other tweens' slot
// numbers stay right. The slot is checked first, since it may be stale after clear.
void FlxTweenManager::remove(FlxTween* tween) {
    tween->inManager_ = false;
    if (tween->slot_ < tweens_.size() && tweens_[tween->slot_].get() == tween) {
        tweens_[tween->slot_].reset();
        ++holes_;
    }
}

// Closes the gaps in order: [A, empty, B] becomes [A, B] and B's slot changes from 2 to 1.
void FlxTweenManager::compact() {
    size_t kept = 0;
    for (auto& tw : tweens_) {
        if (!tw) continue;
        // Must come before the move, which leaves tw empty.
        tw->slot_ = kept;
        if (&tweens_[kept] != &tw) tweens_[kept] = std::move(tw);
        ++kept;
    }
    tweens_.resize(kept);
    holes_ = 0;
}

void FlxTweenManager::update(double elapsed) {
    if (tweens_.size() == holes_) return;
    // A callback may run a manager update of its own: only the outermost one uses the kept lists.
    std::vector<FlxTweenPtr> ownSnapshot;
    std::vector<std::pair<FlxTweenPtr, uint32_t>> ownCompleted;
    const bool outer = updating_ == 0;
    // The member lists keep their capacity between frames, so the usual update need not allocate.
    // A nested update must not touch them while the outer one is iterating.
    auto& snapshot = outer ? snapshot_ : ownSnapshot;
    auto& completed = outer ? completed_ : ownCompleted;
    ++updating_;
    // Its destructor runs even if a callback throws. It drops the snapshot's references, so
    // finished tweens can be freed, and leaves compaction to the outermost update.
    struct Leave {
        FlxTweenManager& m;
        std::vector<FlxTweenPtr>& snapshot;
        std::vector<std::pair<FlxTweenPtr, uint32_t>>& completed;
        ~Leave() {
            snapshot.clear();
            completed.clear();
            if (--m.updating_ == 0 && m.holes_ > 0) m.compact();
        }
    } leave{*this, snapshot, completed};
    // Every tween moves before any completes, so a completion sees this frame's values everywhere.
    snapshot.assign(tweens_.begin(), tweens_.end());
    // A tween added during this loop is not in the snapshot, so this update does not advance it.
    for (const auto& tw : snapshot) {
        if (!tw || !tw->inManager_) continue; // cancelled by an earlier tween's onUpdate
        if (tw->advance(elapsed)) completed.emplace_back(tw, tw->generation_);
    }
    for (const auto& [tw, generation] : completed) {
        if (tw->generation_ != generation) continue; // cancelled or restarted by an earlier completion
        // A one-shot leaves the manager before its callback, so calling start there adds it again.
        // Other types stay listed but inactive until something starts them.
        if (tw->type == FlxTweenType::ONESHOT)
            tw->cancel();
        else
            tw->active = false;
        if (tw->onComplete) {
            // The callback may destroy the tween, which clears onComplete; the copy keeps the
            // running function alive.
            auto cb = tw->onComplete;
            cb(*tw);
        }
    }
}

void FlxTweenManager::clear() {
    // The list is taken away first and each tween is marked as out of the manager, so the cancel
    // inside destroy skips remove. No completion callback runs.
    auto all = std::move(tweens_);
    tweens_.clear();
    holes_ = 0;
    for (auto& tw : all) {
        if (!tw) continue;
        tw->inManager_ = false;
        tw->destroy();
    }
}

TargetTween::TargetTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic, double duration,
                         TweenOptions&& options)
    : FlxTween(duration, std::move(options)), raw_(raw), target_(std::move(target)),
      hasTarget_(raw != nullptr), basic_(basic) {}

// A tween without a target counts as alive. So does a destroyed object that something still
// references: its tween runs on to completion, and only the writes are held back by lockForWrite.
bool TargetTween::targetAlive() const {
    return !hasTarget_ || !target_.expired();
}

// Null means do not write: there is no target, it has expired, or it is a destroyed FlxBasic. The
// caller must keep the returned pointer while it uses raw_, since it holds the object alive.
std::shared_ptr<void> TargetTween::lockForWrite() const {
    if (!hasTarget_) return nullptr;
    auto held = target_.lock();
    if (held && basic_ && basic_->destroyed()) return nullptr;
    return held;
}

FieldTween::FieldTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic,
                       std::vector<Channel> channels, double duration, TweenOptions&& options)
    : TargetTween(std::move(target), raw, basic, duration, std::move(options)),
      channels_(std::move(channels)) {}

void FieldTween::begin() {
    auto held = lockForWrite();
    if (!held) return;
    for (auto& c : channels_)
        c.from = c.get(raw_);
}

void FieldTween::apply(double eased, bool done) {
    auto held = lockForWrite();
    if (!held) return;
    // From 100 to 300 at eased 0.25 writes 150, and an overshooting 1.1 writes 320. The last frame
    // writes the target itself, free of rounding.
    for (auto& c : channels_)
        c.set(raw_, done ? c.to : c.from + (c.to - c.from) * eased);
}

namespace {
// The object that holds the last piece of a dotted name, or null when the walk breaks.
Dynamic walkToParent(const TweenPropertyAccess& access, Dynamic cur, std::string_view path,
                     std::string_view& leaf) {
    // For "scale.x" this reads scale and returns it with leaf "x"; a name without a dot returns
    // the starting object. leaf is a view into path, and stays unset when a step yields null.
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            leaf = path.substr(start);
            return cur;
        }
        cur = access.get(cur, path.substr(start, dot - start));
        if (cur.isNull()) return cur;
        start = dot + 1;
    }
}

Dynamic readField(const TweenPropertyAccess& access, const Dynamic& root, std::string_view name) {
    std::string_view leaf;
    Dynamic parent = walkToParent(access, root, name, leaf);
    if (parent.isNull()) return Dynamic();
    return access.get(parent, leaf);
}
} // namespace

VarTween::VarTween(const ObjectPtr& target, const std::vector<std::pair<std::string, double>>& values,
                   double duration, TweenOptions&& options)
    : TargetTween(std::weak_ptr<void>(std::static_pointer_cast<void>(target)), target.get(),
                  target ? dynamic_cast<const FlxBasic*>(target.get()) : nullptr, duration,
                  std::move(options)) {
    // The base class is built before this check, which is why its arguments tolerate a null
    // target.
    if (!target) throw std::invalid_argument("tween target is null");
    const auto& access = FlxTween::propertyAccess();
    if (!access.get || !access.set)
        throw std::invalid_argument("tweens by field name need the reflection module");
    const Dynamic root(target);
    for (const auto& [name, to] : values) {
        // Every name is tested here, so a wrong one fails in the caller's code instead of during a
        // later update.
        if (!readField(access, root, name).isNumber())
            throw std::invalid_argument("cannot tween \"" + name + "\" of " + target->className() +
                                        ": no such numeric field");
        channels_.push_back({name, 0, to, false});
    }
}

// Reflection setters run game code and may throw; nothing may escape the manager's update.
void VarTween::begin() {
    auto held = lockForWrite();
    if (!held) return;
    const auto& access = FlxTween::propertyAccess();
    const Dynamic root(std::static_pointer_cast<Object>(held));
    // Each field has its own try block, so one that fails is switched off while the others go on.
    for (auto& c : channels_) {
        try {
            Dynamic v = readField(access, root, c.name);
            c.ok = v.isNumber();
            if (c.ok) c.from = v.asFloat();
        } catch (const std::exception&) {
            c.ok = false;
        }
        if (!c.ok) traceLimited("tweened field \"", c.name, "\" is no longer a number; it stays as it is");
    }
}

void VarTween::apply(double eased, bool done) {
    auto held = lockForWrite();
    if (!held) return;
    const auto& access = FlxTween::propertyAccess();
    const Dynamic root(std::static_pointer_cast<Object>(held));
    for (auto& c : channels_) {
        if (!c.ok) continue;
        try {
            std::string_view leaf;
            // The path is walked again on every write, so if an object in the middle is replaced,
            // the new one receives the value.
            Dynamic parent = walkToParent(access, root, c.name, leaf);
            if (!parent.isNull())
                access.set(parent, leaf, Dynamic(done ? c.to : c.from + (c.to - c.from) * eased));
        } catch (const std::exception& e) {
            // One refused value ends the writes to this field, which also keeps the trace from
            // repeating each frame.
            c.ok = false;
            traceLimited("tweened field \"", c.name, "\" refused a value: ", e.what());
        }
    }
}

// Blends each of the four bytes separately, so neighbouring channels do not mix: a byte going from
// 0 to 255 at t = 0.5 gives 127.5, rounded to 128.
uint32_t interpolateColor(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        // Curves that overshoot can push a channel outside 0..255, which would spill into the next
        // byte. Clamp lets NaN through, and converting that to an integer is undefined, so the
        // start value replaces it.
        double v = std::clamp(std::round(a + (b - a) * t), 0.0, 255.0);
        if (std::isnan(v)) v = a;
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

ColorTween::ColorTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic, Writer writer,
                       uint32_t from, uint32_t to, double duration, TweenOptions&& options)
    : TargetTween(std::move(target), raw, basic, duration, std::move(options)), startColor(from),
      endColor(to), color(from), writer_(writer) {}

void ColorTween::apply(double eased, bool done) {
    // Updated before the writer check, so a tween without a writer still offers its current colour
    // for reading.
    color = done ? endColor : interpolateColor(startColor, endColor, eased);
    if (!writer_) return;
    auto held = lockForWrite();
    if (held) writer_(raw_, color);
}

NumTween::NumTween(double from_, double to_, std::function<void(double)> onValue, double duration,
                   TweenOptions&& options)
    : FlxTween(duration, std::move(options)), from(from_), to(to_), value(from_),
      onValue_(std::move(onValue)) {}

void NumTween::apply(double eased, bool done) {
    value = done ? to : from + (to - from) * eased;
    if (onValue_) {
        // onValue may destroy this tween, which clears onValue_, so a copy is called.
        auto fn = onValue_;
        fn(value);
    }
}

// Also releases onValue_ and whatever it captured, which the base version does not know about.
void NumTween::destroy() {
    FlxTween::destroy();
    onValue_ = nullptr;
}

FlxTweenPtr FlxTween::tween(const ObjectPtr& target,
                            const std::vector<std::pair<std::string, double>>& values, double duration,
                            TweenOptions options) {
    // The constructor throws on a null target or a bad field name, so such a tween does not reach
    // launch.
    return launch(std::make_shared<VarTween>(target, values, duration, std::move(options)));
}

std::shared_ptr<ColorTween> FlxTween::color(std::nullptr_t, double duration, uint32_t fromColor,
                                            uint32_t toColor, TweenOptions options) {
    // No target and no writer: nothing can expire and end the tween early, and the caller reads
    // the colour from the returned object.
    return launch(std::make_shared<ColorTween>(std::weak_ptr<void>(), nullptr, nullptr, nullptr, fromColor,
                                               toColor, duration, std::move(options)));
}

std::shared_ptr<NumTween> FlxTween::num(double from, double to, double duration, TweenOptions options,
                                        std::function<void(double)> onValue) {
    // onValue may be empty; the number is then read from the tween's value.
    return launch(std::make_shared<NumTween>(from, to, std::move(onValue), duration, std::move(options)));
}
