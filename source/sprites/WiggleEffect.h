#pragma once
// Moving sine waves over a sprite's texture. The gameplay screen keeps one for scripts to play with; the
// settings reach the shader's uniforms through the setters, and time only moves on update().
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/FlxShader.h"
#include "platform/util/Object.h"

// The position is the pattern index the shader receives.
enum class WiggleEffectType { DREAMY, WAVY, HEAT_WAVE_HORIZONTAL, HEAT_WAVE_VERTICAL, FLAG };

namespace WiggleEffectTypes {
// The constructor names in order.
constexpr std::string_view NAMES[] = {"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL", "HEAT_WAVE_VERTICAL", "FLAG"};
// -1 for a value outside the list.
int indexOf(std::optional<WiggleEffectType> type);
std::optional<WiggleEffectType> fromName(std::string_view name);
} // namespace WiggleEffectTypes

class WiggleShader : public FlxGraphicsShader {
public:
    WiggleShader();
    const char* className() const override { return "WiggleShader"; }

    ShaderParameter<double>& uTime() { return floatParam("uTime"); }
    ShaderParameter<int>& effectType() { return intParam("effectType"); }
    ShaderParameter<double>& uSpeed() { return floatParam("uSpeed"); }
    ShaderParameter<double>& uFrequency() { return floatParam("uFrequency"); }
    ShaderParameter<double>& uWaveAmplitude() { return floatParam("uWaveAmplitude"); }
};

class WiggleEffect : public Object {
public:
    WiggleEffect();
    const char* className() const override { return "WiggleEffect"; }

    std::shared_ptr<WiggleShader> shader;

    // Empty when a script wrote something that names no pattern; the shader then gets -1 and draws plainly.
    std::optional<WiggleEffectType> effectType() const { return effectType_; }
    double waveSpeed() const { return waveSpeed_; }
    double waveFrequency() const { return waveFrequency_; }
    double waveAmplitude() const { return waveAmplitude_; }

    void update(double elapsed);
    // Sets the time outright; 0 puts every pattern back to its starting phase.
    void setValue(double value);

    std::optional<WiggleEffectType> set_effectType(std::optional<WiggleEffectType> value);
    double set_waveSpeed(double value);
    double set_waveFrequency(double value);
    double set_waveAmplitude(double value);

private:
    std::optional<WiggleEffectType> effectType_ = WiggleEffectType::DREAMY;
    double waveSpeed_ = 0;
    double waveFrequency_ = 0;
    double waveAmplitude_ = 0;
};

using WiggleEffectPtr = std::shared_ptr<WiggleEffect>;

// The by-name tables of this file's classes; called from registerSprites().
void reflectWiggleEffect();
