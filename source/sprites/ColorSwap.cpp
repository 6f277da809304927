/*
 * Gives each sprite its own colour shift while all of them use one shader source. A ColorSwap owns
 * a shader object, and its setters write the same number to a private copy, which the getters
 * return, and to a slot of uTime, which the fragment code reads for each pixel. Slots 0, 1 and 2
 * hold hue, saturation and brightness, and this order must match the x, y and z used in the shader
 * text.
 */
#include "sprites/ColorSwap.h"

#include "platform/reflect/Builder.h"

namespace {
// The colour is turned into hue, saturation and value, shifted, and turned back. Hue wraps through fract, so
// any shift goes round the wheel; value is scaled, not clamped. uTime and awesomeOutline are sprite values:
// each note has its own, and notes still draw together.
const std::string FRAGMENT = R"(vec3 toHsv(vec3 c) {
    vec4 p = c.g >= c.b ? vec4(c.g, c.b, 0.0, -1.0 / 3.0) : vec4(c.b, c.g, -1.0, 2.0 / 3.0);
    vec4 q = c.r >= p.x ? vec4(c.r, p.y, p.z, p.x) : vec4(p.x, p.y, p.w, c.r);
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 toRgb(vec3 hsv) {
    vec3 p = abs(fract(hsv.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return hsv.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), hsv.y);
}

void main() {
    vec4 color = sampleSprite(bitmap, texCoord);
    vec3 hsv = toHsv(color.rgb);
    hsv.x += uTime.x;
    hsv.y = clamp(hsv.y + uTime.y, 0.0, 1.0);
    hsv.z *= 1.0 + uTime.z;
    vec4 result = vec4(toRgb(hsv), color.a);

    if (awesomeOutline && result.a <= 0.5) {
        vec2 step3 = 3.0 / textureSize;
        float around = sampleSprite(bitmap, texCoord + vec2(step3.x, 0.0)).a
                     + sampleSprite(bitmap, texCoord - vec2(step3.x, 0.0)).a
                     + sampleSprite(bitmap, texCoord + vec2(0.0, step3.y)).a
                     + sampleSprite(bitmap, texCoord - vec2(0.0, step3.y)).a;
        if (around != 0.0) result = vec4(1.0);
    }
    gl_FragColor = result;
}
)";

// Built on the first call and shared afterwards, so creating many notes does not create many
// sources. The names and sizes listed must match what the fragment code uses.
const std::shared_ptr<const ShaderSource>& colorSwapSource() {
    static const auto source = FlxGraphicsShader::sourceOf(
        FRAGMENT, "",
        {{"uTime", SpriteValue::Kind::Float, 3}, {"awesomeOutline", SpriteValue::Kind::Bool, 1}});
    return source;
}
} // namespace

ColorSwapShader::ColorSwapShader() : FlxGraphicsShader(colorSwapSource()) {}

const std::string& ColorSwapShader::fragmentBody() {
    return FRAGMENT;
}

ColorSwap::ColorSwap() : shader(std::make_shared<ColorSwapShader>()) {
    // Starts at no change: the hue and saturation shifts are 0, and the value is multiplied by 1 +
    // 0.
    shader->uTime().value = {0, 0, 0};
    shader->awesomeOutline().value = {false};
}

double ColorSwap::setComponent(size_t index, double value) {
    auto& v = shader->uTime().value;
    // The list is open to outside code through uTime() and may have been shortened, so it is grown
    // with zeros before the write.
    if (v.size() <= index) v.resize(index + 1, 0.0);
    v[index] = value;
    return value;
}

// Measured in turns of the colour wheel: 0.25 moves a quarter turn, and 1.25 gives the same colour
// as 0.25.
double ColorSwap::set_hue(double value) {
    hue_ = value;
    return setComponent(0, value);
}

// Added to the pixel's own saturation and then clamped, so 0.8 with a shift of 0.5 ends at 1.
double ColorSwap::set_saturation(double value) {
    saturation_ = value;
    return setComponent(1, value);
}

// A relative change: -0.5 halves the value and 1 doubles it.
double ColorSwap::set_brightness(double value) {
    brightness_ = value;
    return setComponent(2, value);
}

void reflectColorSwap() {
    REFLECT_CLASS(ColorSwapShader, "ColorSwapShader", FlxGraphicsShader);

    // The three numbers are registered as properties, so a write by name runs the setter and
    // reaches the shader as well.
    REFLECT_CLASS(ColorSwap, "ColorSwap")
        .field("shader", &ColorSwap::shader)
        .property("hue", &ColorSwap::hue, &ColorSwap::set_hue)
        .property("saturation", &ColorSwap::saturation, &ColorSwap::set_saturation)
        .property("brightness", &ColorSwap::brightness, &ColorSwap::set_brightness)
        .method("set_hue", &ColorSwap::set_hue)
        .method("set_saturation", &ColorSwap::set_saturation)
        .method("set_brightness", &ColorSwap::set_brightness)
        .instantiable();
}
