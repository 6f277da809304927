#pragma once
// Tweens: numeric fields, colours and plain numbers driven over time by one global manager, which the game
// object updates once per frame (after timers, before the screen) and a screen switch clears.
//
// A tween starts counting on its first manager update. Start values are read when its start delay ends, the
// last update writes the end values exactly, and onComplete then runs once. A duration <= 0 never runs and
// never completes: scripts rely on that. Targets are held weakly: a freed target ends its tween silently, and
// a destroyed one is no longer written to while the tween runs out its time.
//
// Adding, cancelling and destroying tweens from any callback is safe, the calling tween included; a tween
// added during an update first moves on the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/display/FlxBasic.h"
#include "platform/tween/FlxEase.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

class FlxTween;
class FlxTweenManager;
using FlxTweenPtr = std::shared_ptr<FlxTween>;

enum class FlxTweenType {
    ONESHOT, // leaves the manager when it completes
    PERSIST, // stays, inactive, and can be run again with start()
};

using TweenCallback = std::function<void(FlxTween&)>;

// Designated-initialiser friendly: {.ease = FlxEase::quadOut, .startDelay = 0.5, .onComplete = ...}.
struct TweenOptions {
    EaseFunction ease = nullptr; // nullptr is linear
    double startDelay = 0;
    // Initialised so that options naming only some members compile without warnings.
    TweenCallback onUpdate = nullptr;
    TweenCallback onComplete = nullptr;
    FlxTweenType type = FlxTweenType::ONESHOT;
};

// One field of a typed target, reached through a member pointer or a getter and setter pair.
template <class T> struct TweenField {
    template <class C>
    requires std::is_base_of_v<C, T> TweenField(double C::*member, double to)
        : get([member](T& t) { return t.*member; }), set([member](T& t, double v) { t.*member = v; }),
          to(to) {}
    TweenField(std::function<double(T&)> get, std::function<void(T&, double)> set, double to)
        : get(std::move(get)), set(std::move(set)), to(to) {}

    std::function<double(T&)> get;
    std::function<void(T&, double)> set;
    double to;
};

// How tweens read and write fields by name: the reflection registry's getProperty/setProperty, replaceable in
// tests. A getter returns null for a missing field.
struct TweenPropertyAccess {
    std::function<Dynamic(const Dynamic& target, std::string_view name)> get;
    std::function<bool(const Dynamic& target, std::string_view name, const Dynamic& value)> set;
};

class FlxTween : public Object {
public:
    const char* className() const override { return "flixel.tweens.FlxTween"; }

    // Fields by name ("alpha", "y", "scale.x"), several at once. Throws std::invalid_argument, storing
    // nothing, when the target is null or a field is missing or not a number.
    static FlxTweenPtr tween(const ObjectPtr& target,
                             const std::vector<std::pair<std::string, double>>& values, double duration,
                             TweenOptions options = {});
    // Fields through member pointers or closures: tween(spr, {{&FlxSprite::y, 100.0}}, 1.0, {...}).
    template <class T>
    static FlxTweenPtr tween(const std::shared_ptr<T>& target, std::vector<TweenField<T>> values,
                             double duration, TweenOptions options = {});

    // Interpolates each ARGB channel and sets the sprite's `color` and `alpha` on every update. A target
    // without those fields (or nullptr) runs its time and changes nothing.
    template <class S>
    static std::shared_ptr<class ColorTween> color(const std::shared_ptr<S>& sprite, double duration,
                                                   uint32_t fromColor, uint32_t toColor,
                                                   TweenOptions options = {});
    static std::shared_ptr<class ColorTween> color(std::nullptr_t, double duration, uint32_t fromColor,
                                                   uint32_t toColor, TweenOptions options = {});

    // Calls `onValue` with the eased number on every update (sound fades).
    static std::shared_ptr<class NumTween> num(double from, double to, double duration = 1,
                                               TweenOptions options = {},
                                               std::function<void(double)> onValue = nullptr);

    static FlxTweenManager globalManager;
    static TweenPropertyAccess& propertyAccess();

    // Settable: an inactive tween keeps its place and its time (gameplay freezes some while paused).
    bool active = true;
    double duration = 0;
    double startDelay = 0;
    EaseFunction ease = nullptr;
    FlxTweenType type = FlxTweenType::ONESHOT;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    // Set by the update that reaches the end.
    bool finished = false;

    // Elapsed part of the duration, 0..1.
    double percent() const { return percent_; }
    // The eased progress written last.
    double scale() const { return scale_; }

    // Stops without onComplete and leaves the manager.
    void cancel();
    // cancel(), and drops the callbacks and what they hold.
    virtual void destroy();
    // Runs again from the beginning, start values read anew (for PERSIST tweens).
    void start();

protected:
    FlxTween(double duration, TweenOptions&& options);
    // Adds the new tween to its manager; every factory ends with this.
    template <class Tw> static std::shared_ptr<Tw> launch(std::shared_ptr<Tw> tw);

    // False once the target is gone: the tween then cancels itself.
    virtual bool targetAlive() const { return true; }
    // At the end of the start delay.
    virtual void begin() {}
    // Progress, eased; `done` on the last update, which must land exactly on the end values.
    virtual void apply(double eased, bool done) = 0;

private:
    friend class FlxTweenManager;
    // One frame of time; true when this update reached the end.
    bool advance(double elapsed);

    FlxTweenManager* manager_;
    bool inManager_ = false;
    size_t slot_ = 0; // in the manager's list, while inManager_
    bool started_ = false;
    double elapsed_ = 0;
    double percent_ = 0;
    double scale_ = 0;
    // Bumped by cancel and start, so a completion queued before them is dropped.
    uint32_t generation_ = 0;
};

class FlxTweenManager {
public:
    FlxTweenManager() = default;
    FlxTweenManager(const FlxTweenManager&) = delete;
    FlxTweenManager& operator=(const FlxTweenManager&) = delete;

    void update(double elapsed);
    // Every tween stops and is released; no callback runs.
    void clear();
    size_t size() const { return tweens_.size() - holes_; }

private:
    friend class FlxTween;
    void add(const FlxTweenPtr& tween);
    // Constant time: the tween's slot is emptied, and the list closed up later.
    void remove(FlxTween* tween);
    void compact();

    // In the order they were added; null where one has left since the last compact().
    std::vector<FlxTweenPtr> tweens_;
    size_t holes_ = 0;
    // Kept between frames, so that a frame of many tweens allocates nothing.
    std::vector<FlxTweenPtr> snapshot_;
    std::vector<std::pair<FlxTweenPtr, uint32_t>> completed_;
    int updating_ = 0;
};

// Tweens with a target: the weak handle decides liveness; the raw pointer is used only while it is locked.
class TargetTween : public FlxTween {
protected:
    TargetTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic, double duration,
                TweenOptions&& options);
    bool targetAlive() const override;
    // Keeps the target alive while it is written; null when it is gone or destroyed (or there is none).
    std::shared_ptr<void> lockForWrite() const;
    void* raw_;

private:
    std::weak_ptr<void> target_;
    bool hasTarget_;
    const FlxBasic* basic_; // set when the target is a FlxBasic, whose destroy() stops the writes
};

// Typed fields (member pointers or closures).
class FieldTween final : public TargetTween {
public:
    struct Channel {
        std::function<double(void*)> get;
        std::function<void(void*, double)> set;
        double from = 0, to = 0;
    };
    FieldTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic, std::vector<Channel> channels,
               double duration, TweenOptions&& options);

protected:
    void begin() override;
    void apply(double eased, bool done) override;

private:
    std::vector<Channel> channels_;
};

// Fields by name through TweenPropertyAccess; a dotted name walks through objects ("scale.x").
class VarTween final : public TargetTween {
public:
    VarTween(const ObjectPtr& target, const std::vector<std::pair<std::string, double>>& values,
             double duration, TweenOptions&& options);

protected:
    void begin() override;
    void apply(double eased, bool done) override;

private:
    struct Channel {
        std::string name;
        double from = 0, to = 0;
        bool ok = false; // readable at the start
    };
    std::vector<Channel> channels_;
};

class ColorTween final : public TargetTween {
public:
    using Writer = void (*)(void* sprite, uint32_t argb);
    ColorTween(std::weak_ptr<void> target, void* raw, const FlxBasic* basic, Writer writer, uint32_t from,
               uint32_t to, double duration, TweenOptions&& options);

    uint32_t startColor;
    uint32_t endColor;
    // The colour written last.
    uint32_t color;

protected:
    void apply(double eased, bool done) override;

private:
    Writer writer_;
};

class NumTween final : public FlxTween {
public:
    NumTween(double from, double to, std::function<void(double)> onValue, double duration,
             TweenOptions&& options);
    double from;
    double to;
    double value;
    void destroy() override;

protected:
    void apply(double eased, bool done) override;

private:
    std::function<void(double)> onValue_;
};

// Per-channel interpolation of two ARGB colours; t outside 0..1 (overshooting eases) clamps each channel.
uint32_t interpolateColor(uint32_t from, uint32_t to, double t);

namespace tween_detail {
template <class T> const FlxBasic* asBasic(T* p) {
    if constexpr (std::is_base_of_v<FlxBasic, T>)
        return p;
    else if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const FlxBasic*>(p);
    else
        return nullptr;
}
} // namespace tween_detail

template <class Tw> std::shared_ptr<Tw> FlxTween::launch(std::shared_ptr<Tw> tw) {
    tw->start();
    return tw;
}

template <class T>
FlxTweenPtr FlxTween::tween(const std::shared_ptr<T>& target, std::vector<TweenField<T>> values,
                            double duration, TweenOptions options) {
    if (!target) throw std::invalid_argument("tween target is null");
    std::vector<FieldTween::Channel> channels;
    channels.reserve(values.size());
    for (auto& f : values) {
        FieldTween::Channel c;
        c.get = [g = std::move(f.get)](void* p) { return g(*static_cast<T*>(p)); };
        c.set = [s = std::move(f.set)](void* p, double v) { s(*static_cast<T*>(p), v); };
        c.to = f.to;
        channels.push_back(std::move(c));
    }
    T* raw = target.get();
    return launch(std::make_shared<FieldTween>(std::weak_ptr<void>(target), raw, tween_detail::asBasic(raw),
                                               std::move(channels), duration, std::move(options)));
}

template <class S>
std::shared_ptr<ColorTween> FlxTween::color(const std::shared_ptr<S>& sprite, double duration,
                                            uint32_t fromColor, uint32_t toColor, TweenOptions options) {
    if (!sprite) return color(nullptr, duration, fromColor, toColor, std::move(options));
    ColorTween::Writer writer = nullptr;
    // The setters, where the sprite has them, clamp and pass the values on to group members at once.
    if constexpr (requires(S & s) {
                      s.setColor(0u);
                      s.setAlpha(1.0);
                  }) {
        writer = [](void* p, uint32_t argb) {
            auto* s = static_cast<S*>(p);
            s->setColor(argb);
            s->setAlpha(static_cast<double>((argb >> 24) & 0xFF) / 255.0);
        };
    } else if constexpr (requires(S & s) {
                             s.color;
                             s.alpha = 1.0;
                         }) {
        writer = [](void* p, uint32_t argb) {
            auto* s = static_cast<S*>(p);
            s->color = static_cast<std::remove_cvref_t<decltype(s->color)>>(argb);
            s->alpha = static_cast<double>((argb >> 24) & 0xFF) / 255.0;
        };
    }
    S* raw = sprite.get();
    return launch(std::make_shared<ColorTween>(std::weak_ptr<void>(sprite), raw, tween_detail::asBasic(raw),
                                               writer, fromColor, toColor, duration, std::move(options)));
}
