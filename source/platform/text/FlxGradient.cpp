/*
 * Builds vertical gradients as a bitmap one texel wide, whose rows are filled by colorAt or,
 * without interpolation, straight from the colour list. The graphic carries the requested size
 * separately from the bitmap's.
 */
#include "platform/text/FlxGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/display/FlxColor.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

uint32_t FlxGradient::colorAt(const std::vector<uint32_t>& colors, double t) {
    if (colors.empty()) return 0;
    if (colors.size() == 1) return colors[0];
    t = std::clamp(t, 0.0, 1.0) * static_cast<double>(colors.size() - 1);
    // At t = 1 the index would be the last colour; holding it one lower keeps i + 1 in bounds, and
    // f becomes 1. With three colours, t = 0.75 scales to 1.5, halfway between the second and
    // third.
    size_t i = std::min(static_cast<size_t>(t), colors.size() - 2);
    double f = t - static_cast<double>(i);
    FlxColor a(colors[i]), b(colors[i + 1]);
    auto mix = [f](int p, int q) { return roundInt(p + (q - p) * f); };
    return FlxColor::fromRGB(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                             mix(a.alpha(), b.alpha()));
}

std::shared_ptr<FlxSprite> FlxGradient::createGradientFlxSprite(int width, int height,
                                                                const std::vector<uint32_t>& colors,
                                                                int chunkSize, int rotation,
                                                                bool interpolate) {
    if (rotation != 90) traceLimited("gradients are drawn vertically");
    width = std::max(1, width);
    height = std::max(1, height);
    chunkSize = std::max(1, chunkSize);
    // One texel per band, at most 512 of them: finer steps would not show.
    int steps = std::clamp(height / chunkSize, 1, 512);
    // One row per colour, so chunkSize has no effect here; an empty list still gets one
    // transparent row.
    if (!interpolate) steps = std::max<int>(1, static_cast<int>(colors.size()));
    auto bmp = std::make_shared<BitmapData>(1, steps);
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 puts the first and last colours exactly on the end rows; a single
        // row takes t = 0 to avoid dividing by zero.
        double t = steps == 1 ? 0 : static_cast<double>(i) / (steps - 1);
        bmp->setPixel32(0, i,
                        interpolate      ? colorAt(colors, t)
                        : colors.empty() ? 0
                                         : colors[static_cast<size_t>(i)]);
    }
    auto graphic = std::make_shared<FlxGraphic>("gradient", bmp, width, height);
    auto s = std::make_shared<FlxSprite>();
    s->loadGraphic(graphic);
    // Bands are drawn smooth only when asked to interpolate.
    s->antialiasing = interpolate;
    return s;
}
