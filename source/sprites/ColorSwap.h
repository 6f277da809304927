#pragma once
// Shifts the hue, saturation and brightness of whatever sprite wears its shader. The notes, receptors and
// splashes each carry one; the three values go straight into the shader's uTime uniform through the setters,
// so a write takes effect at the next draw.
#include <memory>

#include "platform/render/FlxShader.h"
#include "platform/util/Object.h"

class ColorSwapShader : public FlxGraphicsShader {
public:
    ColorSwapShader();
    const char* className() const override { return "ColorSwapShader"; }

    // [hue shift in turns, saturation shift, brightness change as a fraction].
    ShaderParameter<double>& uTime() { return floatParam("uTime"); }
    // A white outline around opaque pixels; nothing turns it on, but scripts may.
    ShaderParameter<bool>& awesomeOutline() { return boolParam("awesomeOutline"); }

    static const std::string& fragmentBody();
};

class ColorSwap : public Object {
public:
    ColorSwap();
    const char* className() const override { return "ColorSwap"; }

    std::shared_ptr<ColorSwapShader> shader;

    double hue() const { return hue_; }
    double saturation() const { return saturation_; }
    double brightness() const { return brightness_; }

    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);

private:
    double setComponent(size_t index, double value);

    double hue_ = 0;
    double saturation_ = 0;
    double brightness_ = 0;
};

using ColorSwapPtr = std::shared_ptr<ColorSwap>;

// The by-name tables of this file's classes; called from registerSprites().
void reflectColorSwap();
