#pragma once
// A colour as a 32-bit ARGB integer. FlxColor wraps the integer with channel and HSB/HSL access; sprites,
// cameras and texts store the plain integer.
#include <cstdint>

class FlxColor {
public:
    static constexpr uint32_t TRANSPARENT = 0x00000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t GRAY = 0xFF808080;
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t GREEN = 0xFF008000;
    static constexpr uint32_t LIME = 0xFF00FF00;
    static constexpr uint32_t BLUE = 0xFF0000FF;
    static constexpr uint32_t YELLOW = 0xFFFFFF00;
    static constexpr uint32_t CYAN = 0xFF00FFFF;
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;
    static constexpr uint32_t ORANGE = 0xFFFFA500;
    static constexpr uint32_t PURPLE = 0xFF800080;
    static constexpr uint32_t PINK = 0xFFFFC0CB;
    static constexpr uint32_t BROWN = 0xFF8B4513;

    constexpr FlxColor(uint32_t argb = 0) : value(argb) {}
    constexpr operator uint32_t() const { return value; }
    // The integer as scripts see it: a signed 32-bit value ("FF0000" opaque reads -65536).
    int32_t toInt() const { return static_cast<int32_t>(value); }

    // Channels are clamped to 0..255.
    static FlxColor fromRGB(int r, int g, int b, int a = 255);
    static FlxColor fromRGBFloat(double r, double g, double b, double a = 1);
    static FlxColor fromInt(int64_t v) { return FlxColor(static_cast<uint32_t>(v)); }
    // Hue in degrees; saturation, brightness, lightness and alpha from 0 to 1.
    static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static FlxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    // Per channel, alpha included; t = 0 gives c1.
    static FlxColor interpolate(FlxColor c1, FlxColor c2, double t = 0.5);

    int red() const { return (value >> 16) & 0xFF; }
    int green() const { return (value >> 8) & 0xFF; }
    int blue() const { return value & 0xFF; }
    int alpha() const { return (value >> 24) & 0xFF; }
    double redFloat() const { return red() / 255.0; }
    double greenFloat() const { return green() / 255.0; }
    double blueFloat() const { return blue() / 255.0; }
    double alphaFloat() const { return alpha() / 255.0; }
    FlxColor& setRed(int v);
    FlxColor& setGreen(int v);
    FlxColor& setBlue(int v);
    FlxColor& setAlpha(int v);
    FlxColor& setAlphaFloat(double v);

    // Degrees, 0 for greys.
    double hue() const;
    // (max - min) / max, 0 when max is 0.
    double saturation() const;
    double brightness() const; // max
    double lightness() const;  // (max + min) / 2
    FlxColor& setHue(double h);
    FlxColor& setSaturation(double s);
    FlxColor& setBrightness(double b);
    // Keeps hue, the saturation above and alpha, and rebuilds the channels as HSL with this lightness.
    FlxColor& setLightness(double l);

    uint32_t value;
};
