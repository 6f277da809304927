/*
 * Makes a sprite's texture ripple by shifting the coordinate at which the fragment shader reads
 * it. The setters keep each setting in the effect and also write it to the matching uniform as a
 * one-element list, while the running time lives only in uTime. Scripts reach the same setters
 * through the by-name table at the end, where a loose value is first turned into a pattern or into
 * none.
 */
#include "sprites/WiggleEffect.h"

#include "platform/reflect/Builder.h"
#include "platform/reflect/Refs.h"

namespace {
// A plain texture read at the moved coordinate: the sprite's alpha and tint are left out on purpose.
const std::string FRAGMENT = R"(uniform float uTime;
uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 moved(vec2 p) {
    float x = p.x;
    float y = p.y;
    float phase = uTime * uSpeed;
    if (effectType == 0) {
        x += sin(y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == 1) {
        y += sin(p.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == 2) {
        x += sin(p.x * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == 3) {
        y += sin(p.y * uFrequency + phase) * uWaveAmplitude;
    } else if (effectType == 4) {
        x += sin(p.x * uFrequency + 5.0 * p.y + phase) * uWaveAmplitude;
        y += sin(p.y * uFrequency + 10.0 * p.x + phase) * uWaveAmplitude;
    }
    return vec2(x, y);
}

void main() {
    gl_FragColor = texture2D(bitmap, moved(texCoord));
}
)";
} // namespace

namespace WiggleEffectTypes {
int indexOf(std::optional<WiggleEffectType> type) {
    // -1 matches no branch of the shader's moved(), so the texture is then read at its own
    // coordinate.
    if (!type) return -1;
    int i = static_cast<int>(*type);
    // An enum can hold a number outside its list through a cast: FLAG gives 4, but a cast 7 fails
    // the test against five names and gives -1.
    return i >= 0 && i < static_cast<int>(std::size(NAMES)) ? i : -1;
}

std::optional<WiggleEffectType> fromName(std::string_view name) {
    // The position found is cast straight to the enum, so NAMES, the enum and the shader's
    // branches must keep one order: "WAVY" is found at 1 and selects effectType == 1. The match is
    // exact, including case.
    for (size_t i = 0; i < std::size(NAMES); ++i)
        if (NAMES[i] == name) return static_cast<WiggleEffectType>(i);
    return std::nullopt;
}
} // namespace WiggleEffectTypes

WiggleShader::WiggleShader() : FlxGraphicsShader(FRAGMENT) {}

WiggleEffect::WiggleEffect() : shader(std::make_shared<WiggleShader>()) {
    shader->uTime().value = {0};
}

void WiggleEffect::update(double elapsed) {
    auto& v = shader->uTime().value;
    // The shader and its parameter lists are open to other code, so the list may have been
    // emptied; indexing it then would be undefined.
    if (v.empty()) v.push_back(0);
    v[0] += elapsed;
}

void WiggleEffect::setValue(double value) {
    auto& v = shader->uTime().value;
    if (v.empty()) v.push_back(0);
    v[0] = value;
}

std::optional<WiggleEffectType> WiggleEffect::set_effectType(std::optional<WiggleEffectType> value) {
    int index = WiggleEffectTypes::indexOf(value);
    // An out-of-range value is dropped here too, so the getter and the uniform agree that there is
    // no pattern.
    effectType_ = index < 0 ? std::nullopt : value;
    shader->effectType().value = {index};
    return effectType_;
}

// Speed multiplies the whole accumulated time, so a change in mid-run makes the wave jump: at
// uTime 10, going from 2 to 3 moves the phase from 20 to 30.
double WiggleEffect::set_waveSpeed(double value) {
    waveSpeed_ = value;
    shader->uSpeed().value = {value};
    return value;
}

double WiggleEffect::set_waveFrequency(double value) {
    waveFrequency_ = value;
    shader->uFrequency().value = {value};
    return value;
}

// Measured in texture coordinates: 0.1 moves the read point by at most 0.1 either way, and 0
// leaves the picture still.
double WiggleEffect::set_waveAmplitude(double value) {
    waveAmplitude_ = value;
    shader->uWaveAmplitude().value = {value};
    return value;
}

namespace {
// Scripts hold enumeration values only as the opaque values they read; a constructor name ("FLAG") is taken
// as that constructor, and anything else names no pattern.
std::optional<WiggleEffectType> effectTypeFrom(const Dynamic& v) {
    if (v.isString()) return WiggleEffectTypes::fromName(v.asString());
    // The type is compared first because the cast of target() below is unchecked.
    if (auto* ref = dynamic_cast<OpaqueRefBase*>(v.objectPtr().get());
        ref && ref->type == typeid(WiggleEffectType))
        if (auto* t = static_cast<WiggleEffectType*>(ref->target())) return *t;
    return std::nullopt;
}
} // namespace

void reflectWiggleEffect() {
    REFLECT_CLASS(WiggleShader, "WiggleShader", FlxGraphicsShader);

    REFLECT_CLASS(WiggleEffect, "WiggleEffect")
        .field("shader", &WiggleEffect::shader)
        .dynamicField(
            "effectType",
            [](const ObjectPtr& o) -> Dynamic {
                auto* w = dynamic_cast<WiggleEffect*>(o.get());
                if (!w || !w->effectType()) return Dynamic();
                // The script gets its own copy, kept alive by the lambda, so a value it read
                // doesn't change when the effect's pattern does.
                auto value = std::make_shared<WiggleEffectType>(*w->effectType());
                return reflect_detail::Traits<WiggleEffectType>::readLive([value] { return value.get(); });
            },
            [](const ObjectPtr& o, const Dynamic& v) {
                auto* w = dynamic_cast<WiggleEffect*>(o.get());
                if (!w) return false;
                // An unknown name or null still counts as a successful write: it clears the
                // pattern.
                w->set_effectType(effectTypeFrom(v));
                return true;
            })
        .property("waveSpeed", &WiggleEffect::waveSpeed, &WiggleEffect::set_waveSpeed)
        .property("waveFrequency", &WiggleEffect::waveFrequency, &WiggleEffect::set_waveFrequency)
        .property("waveAmplitude", &WiggleEffect::waveAmplitude, &WiggleEffect::set_waveAmplitude)
        .method("update", &WiggleEffect::update)
        .method("setValue", &WiggleEffect::setValue)
        .method("set_waveSpeed", &WiggleEffect::set_waveSpeed)
        .method("set_waveFrequency", &WiggleEffect::set_waveFrequency)
        .method("set_waveAmplitude", &WiggleEffect::set_waveAmplitude)
        .method("set_effectType",
                [](WiggleEffect& w, const std::vector<Dynamic>& args) -> Dynamic {
                    // A call without arguments acts like one with null and clears the pattern.
                    w.set_effectType(effectTypeFrom(args.empty() ? Dynamic() : args[0]));
                    return Dynamic();
                })
        .instantiable();
}
