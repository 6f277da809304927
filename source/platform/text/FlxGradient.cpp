#include "platform/text/FlxGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxSprite.h"
#include "platform/util/Trace.h"

namespace {
constexpr int MAX_ROWS = 1024;

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        auto c = static_cast<uint32_t>(std::lround(ca + (cb - ca) * t));
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}
} // namespace

std::shared_ptr<FlxSprite> FlxGradient::createGradientFlxSprite(int width, int height,
                                                                const std::vector<uint32_t>& colors,
                                                                int chunkSize, int rotation,
                                                                bool interpolate) {
    if (chunkSize != 1 || rotation != 90) traceLimited("gradient drawn vertically and smooth");
    width = std::max(width, 1);
    height = std::max(height, 1);
    int rows = std::min(height, MAX_ROWS);
    auto bitmap = std::make_shared<BitmapData>(1, rows, true, 0);
    size_t n = colors.size();
    for (int r = 0; r < rows && n > 0; ++r) {
        double along = n == 1 ? 0 : (r + 0.5) / rows * static_cast<double>(n - 1);
        size_t i = std::min(static_cast<size_t>(along), n - 1);
        double f = along - static_cast<double>(i);
        uint32_t c = i + 1 < n
                         ? (interpolate ? mix(colors[i], colors[i + 1], f) : colors[f < 0.5 ? i : i + 1])
                         : colors[i];
        bitmap->setPixel32(0, r, c);
    }
    auto graphic = std::make_shared<FlxGraphic>("", bitmap, width, height);
    auto sprite = std::make_shared<FlxSprite>();
    sprite->setFrames(graphic->imageFrame());
    return sprite;
}
