// Tweens and timers that a script starts under tags of its own; each completion calls back into the same
// script with the tag, so a script can sequence its effects.
#include <cctype>
#include <stdexcept>
#include <unordered_map>

#include "platform/display/FlxSprite.h"
#include "platform/reflect/Conv.h"
#include "platform/reflect/Reflect.h"
#include "platform/reflect/Refs.h"
#include "scripting/LuaSprite.h"
#include "scripting/ScriptFunctionBodies.h"
#include "scripting/TembraLua.h"

namespace {

std::weak_ptr<TembraLua> weakHost(TembraLua& host) {
    return std::static_pointer_cast<TembraLua>(host.shared_from_this());
}

// One of the four single-field tweens. A target that is no object, or a field that is not a number, is a
// script error here rather than a silent tween later.
void tweenField(TembraLua& host, const ScriptArgs& args, const char* field) {
    std::string tag = args.text(0);
    Dynamic target = host.tweenShit(tag, args.text(1));
    if (target.isNull()) return;
    if (!target.isObject())
        throw std::invalid_argument("cannot tween " + std::string(field) + " of a " +
                                    (target.isNumber() ? "number" : "value"));
    TweenOptions options;
    options.ease = TembraLua::getFlxEaseByString(args.string(4));
    options.startDelay = args.number(5);
    // A point reached through its owner exists only as this reference: the tween keeps it for its run.
    ObjectPtr keep = dynamic_cast<StructRefBase*>(target.objectPtr().get()) ? target.objectPtr() : nullptr;
    options.onComplete = [weak = weakHost(host), tag, keep](FlxTween&) {
        auto h = weak.lock();
        if (!h) return;
        h->call("onTweenCompleted", {tag});
        h->tweens.erase(tag);
    };
    host.tweens[tag] = FlxTween::tween(target.objectPtr(), {{field, Conv::toFloat(args.any(2))}},
                                       args.number(3), std::move(options));
}

} // namespace

// "0x" and up to eight hexadecimal digits; anything else is taken as RGB digits of an opaque colour. Digits
// are read up to the first character that is not one.
uint32_t TembraLua::parseColor(const std::string& text) {
    std::string s = text.rfind("0x", 0) == 0 ? text : "0xff" + text;
    uint32_t value = 0;
    for (size_t i = 2; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        value = (value << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

EaseFunction TembraLua::getFlxEaseByString(const std::optional<std::string>& name) {
    static const std::unordered_map<std::string, EaseFunction> byName = [] {
        std::unordered_map<std::string, EaseFunction> m;
        for (const auto& e : FlxEase::all()) {
            std::string key(e.name);
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m[key] = e.fn;
        }
        // The smooth-step "out" name has always given the in-out curve; scripts are tuned to it.
        m["smoothstepout"] = FlxEase::smoothStepInOut;
        return m;
    }();
    std::string key = name.value_or("");
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = byName.find(key);
    return it == byName.end() ? FlxEase::linear : it->second;
}

Dynamic TembraLua::tweenShit(const std::string& tag, const std::string& target) {
    cancelTween(tag);
    std::string path = Reflect::dropBlanks(target);
    size_t dot = path.find('.');
    std::string first = path.substr(0, dot);
    Dynamic v = Reflect::getProperty(screen(), first);
    if (v.isNull()) {
        auto it = sprites.find(first);
        if (it != sprites.end() && it->second) v = Dynamic(ObjectPtr(it->second));
    }
    while (dot != std::string::npos && !v.isNull()) {
        size_t next = path.find('.', dot + 1);
        v = Reflect::getProperty(v, path.substr(dot + 1, next == std::string::npos ? next : next - dot - 1));
        dot = next;
    }
    return v;
}

void TembraLua::cancelTween(const std::string& tag) {
    auto it = tweens.find(tag);
    if (it == tweens.end()) return;
    FlxTweenPtr tween = it->second;
    tweens.erase(it);
    if (tween) {
        tween->cancel();
        tween->destroy();
    }
}

void TembraLua::cancelTimer(const std::string& tag) {
    auto it = timers.find(tag);
    if (it == timers.end()) return;
    FlxTimerPtr timer = it->second;
    timers.erase(it);
    if (timer) {
        timer->cancel();
        timer->destroy();
    }
}

namespace ScriptBodies {

SCRIPT_BODY(doTweenX) {
    tweenField(host, args, "x");
    return Dynamic();
}

SCRIPT_BODY(doTweenY) {
    tweenField(host, args, "y");
    return Dynamic();
}

SCRIPT_BODY(doTweenAlpha) {
    tweenField(host, args, "alpha");
    return Dynamic();
}

SCRIPT_BODY(doTweenZoom) {
    tweenField(host, args, "zoom");
    return Dynamic();
}

SCRIPT_BODY(doTweenColor) {
    std::string tag = args.text(0);
    Dynamic target = host.tweenShit(tag, args.text(1));
    if (target.isNull()) return Dynamic();
    uint32_t to = TembraLua::parseColor(args.text(2));
    auto from = static_cast<uint32_t>(Conv::toInt(Reflect::getProperty(target, "color")));
    TweenOptions options;
    options.ease = TembraLua::getFlxEaseByString(args.string(4));
    options.startDelay = args.number(5);
    options.onComplete = [weak = weakHost(host), tag](FlxTween&) {
        auto h = weak.lock();
        if (!h) return;
        h->tweens.erase(tag);
        h->call("onTweenCompleted", {tag});
    };
    double duration = args.number(3);
    if (auto sprite = target.as<FlxSprite>())
        host.tweens[tag] = FlxTween::color(sprite, duration, from, to, std::move(options));
    else
        host.tweens[tag] = FlxTween::color(nullptr, duration, from, to, std::move(options));
    return Dynamic();
}

SCRIPT_BODY(cancelTween) {
    host.cancelTween(args.text(0));
    return Dynamic();
}

SCRIPT_BODY(runTimer) {
    std::string tag = args.text(0);
    host.cancelTimer(tag);
    auto timer = std::make_shared<FlxTimer>();
    timer->start(
        args.number(1, 1),
        [weak = weakHost(host), tag](FlxTimer& t) {
            auto h = weak.lock();
            if (!h) return;
            int loops = t.loops;
            int left = t.loopsLeft();
            if (t.finished) h->timers.erase(tag);
            h->call("onTimerCompleted", {tag, loops, left});
        },
        args.integer(2, 1));
    host.timers[tag] = timer;
    return Dynamic();
}

SCRIPT_BODY(cancelTimer) {
    host.cancelTimer(args.text(0));
    return Dynamic();
}

} // namespace ScriptBodies
