/*
 * Builds, mixes and edits colours packed into one ARGB integer. Unit values and HSB or HSL input
 * are reduced to 0..255 channels and end in fromRGB, which clamps and packs them. Hue, saturation,
 * brightness and lightness are not stored: getters derive them from the channels, and setters read
 * them back, change one and rebuild the colour.
 */
#include "platform/display/FlxColor.h"

#include <algorithm>
#include <cmath>

#include "platform/util/Numbers.h"

namespace {
int clampChannel(int v) {
    return std::clamp(v, 0, 255);
}
int channelFromUnit(double v) {
    return clampChannel(roundInt(v * 255));
}

// Chroma and match from either model; the hue picks the sector.
FlxColor fromChroma(double hue, double chroma, double match, double alpha) {
    // fmod keeps the sign, so -30 stays -30 and is lifted to 330 below. An infinite or NaN hue
    // gives NaN, which is treated as 0.
    double h = std::fmod(hue, 360.0);
    if (std::isnan(h)) h = 0;
    if (h < 0) h += 360;
    double hp = h / 60;
    // The middle channel, rising and falling across each pair of 60-degree sectors: hue 30 gives
    // hp 0.5 and x at half the chroma, an orange between red and yellow.
    double x = chroma * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = chroma, g = x;
    else if (hp < 2)
        r = x, g = chroma;
    else if (hp < 3)
        g = chroma, b = x;
    else if (hp < 4)
        g = x, b = chroma;
    else if (hp < 5)
        r = x, b = chroma;
    else
        r = chroma, b = x;
    return FlxColor::fromRGB(channelFromUnit(r + match), channelFromUnit(g + match),
                             channelFromUnit(b + match), channelFromUnit(alpha));
}
} // namespace

FlxColor FlxColor::fromRGB(int r, int g, int b, int a) {
    // The casts come before the shifts because 255 << 24 doesn't fit a signed int.
    return FlxColor(static_cast<uint32_t>(clampChannel(a)) << 24 |
                    static_cast<uint32_t>(clampChannel(r)) << 16 |
                    static_cast<uint32_t>(clampChannel(g)) << 8 | static_cast<uint32_t>(clampChannel(b)));
}

FlxColor FlxColor::fromRGBFloat(double r, double g, double b, double a) {
    return fromRGB(channelFromUnit(r), channelFromUnit(g), channelFromUnit(b), channelFromUnit(a));
}

FlxColor FlxColor::fromHSB(double hue, double s, double v, double alpha) {
    double chroma = v * s;
    return fromChroma(hue, chroma, v - chroma, alpha);
}

FlxColor FlxColor::fromHSL(double hue, double s, double l, double alpha) {
    // Chroma peaks at l = 0.5 and vanishes at 0 and 1. With s = 1 and l = 0.75 it is 0.5 and the
    // match 0.5, so channels run from 0.5 to 1.
    double chroma = (1 - std::fabs(2 * l - 1)) * s;
    return fromChroma(hue, chroma, l - chroma / 2, alpha);
}

FlxColor FlxColor::interpolate(FlxColor c1, FlxColor c2, double t) {
    // t isn't limited here: values outside 0..1 extrapolate, and fromRGB clamps the result.
    auto mix = [t](int a, int b) { return stdInt(a + (b - a) * t); };
    return fromRGB(mix(c1.red(), c2.red()), mix(c1.green(), c2.green()), mix(c1.blue(), c2.blue()),
                   mix(c1.alpha(), c2.alpha()));
}

FlxColor& FlxColor::setRed(int v) {
    value = (value & 0xFF00FFFF) | static_cast<uint32_t>(clampChannel(v)) << 16;
    return *this;
}
FlxColor& FlxColor::setGreen(int v) {
    value = (value & 0xFFFF00FF) | static_cast<uint32_t>(clampChannel(v)) << 8;
    return *this;
}
FlxColor& FlxColor::setBlue(int v) {
    value = (value & 0xFFFFFF00) | static_cast<uint32_t>(clampChannel(v));
    return *this;
}
FlxColor& FlxColor::setAlpha(int v) {
    value = (value & 0x00FFFFFF) | static_cast<uint32_t>(clampChannel(v)) << 24;
    return *this;
}
FlxColor& FlxColor::setAlphaFloat(double v) {
    return setAlpha(channelFromUnit(v));
}

double FlxColor::hue() const {
    double r = redFloat(), g = greenFloat(), b = blueFloat();
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double d = mx - mn;
    // Greys have no hue; leaving here also avoids dividing by zero below.
    if (d == 0) return 0;
    double h;
    if (mx == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    // Only the red branch can go negative, when blue exceeds green: magenta gives -1, then -60,
    // then 300.
    if (h < 0) h += 360;
    return h;
}

double FlxColor::saturation() const {
    double mx = std::max({redFloat(), greenFloat(), blueFloat()});
    double mn = std::min({redFloat(), greenFloat(), blueFloat()});
    return mx == 0 ? 0 : (mx - mn) / mx;
}

double FlxColor::brightness() const {
    return std::max({redFloat(), greenFloat(), blueFloat()});
}

double FlxColor::lightness() const {
    double mx = std::max({redFloat(), greenFloat(), blueFloat()});
    double mn = std::min({redFloat(), greenFloat(), blueFloat()});
    return (mx + mn) / 2;
}

FlxColor& FlxColor::setHue(double h) {
    *this = fromHSB(h, saturation(), brightness(), alphaFloat());
    return *this;
}
FlxColor& FlxColor::setSaturation(double s) {
    *this = fromHSB(hue(), s, brightness(), alphaFloat());
    return *this;
}
// Brightness 0 leaves black channels, from which hue and saturation both read 0, so raising it
// again to 1 gives white, not the earlier colour.
FlxColor& FlxColor::setBrightness(double b) {
    *this = fromHSB(hue(), saturation(), b, alphaFloat());
    return *this;
}
FlxColor& FlxColor::setLightness(double l) {
    *this = fromHSL(hue(), saturation(), l, alphaFloat());
    return *this;
}
