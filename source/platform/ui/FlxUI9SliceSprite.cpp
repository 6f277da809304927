/*
 * Composes nine-slice skins pixel by pixel into bitmaps of the wanted size. load reads and shares
 * the source pictures, and compose maps each output pixel back to a source pixel with mapAxis, one
 * axis at a time. FlxUI9SliceSprite keeps its source and grid, so each resize composes afresh and
 * loses no detail.
 */
#include "platform/ui/FlxUI9SliceSprite.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/display/FlxGraphic.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace FlxUISlice {

std::shared_ptr<BitmapData> load(const std::string& id) {
    // Skins are read once: every list item and button shares the decoded pixels (they are never edited).
    static std::unordered_map<std::string, std::shared_ptr<BitmapData>> cache;
    if (auto it = cache.find(id); it != cache.end()) return it->second;
    std::shared_ptr<BitmapData> bmp;
    if (Assets::exists(id) || std::filesystem::exists(id)) {
        auto path = Assets::getPath(id);
        bmp = BitmapData::fromFile(path ? *path : id);
    }
    // A failed load is not cached, so the next call for the same id tries again.
    if (!bmp)
        traceLimited("widget skin missing: ", id);
    else
        cache[id] = bmp;
    return bmp;
}

std::array<int, 4> parse(const std::string& grid) {
    std::array<int, 4> out{0, 0, 0, 0};
    auto parts = StringTools::split(grid, ",");
    // Pieces after the fourth are ignored, and text that is not a number reads as 0.
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        out[i] = std::atoi(StringTools::trim(parts[i]).c_str());
    return out;
}

namespace {
// Source coordinate for destination coordinate d on one axis of three bands.
int mapAxis(int d, int dst, int src, int a, int b) {
    // Clamped so that 0 <= a <= b <= src, whatever the grid says; the bands below can then not
    // have negative sizes.
    a = std::clamp(a, 0, src);
    b = std::clamp(b, a, src);
    int tail = src - b;
    // For a source of 18 with bands at 6 and 11 the corners take 6 + 7 = 13. A width of 10 cannot
    // hold them, so the whole picture is squeezed: pixel 9 reads 16.
    if (a + tail >= dst) return std::min(src - 1, d * src / std::max(1, dst)); // too small for the corners
    if (d < a) return d;
    if (d >= dst - tail) return b + (d - (dst - tail));
    int mid = b - a;
    if (mid <= 0) return std::min(src - 1, a);
    // With the same source at width 80, pixels 0 to 5 and 73 to 79 are copied as they are, and
    // pixel 40 reads 6 + 34 * 5 / 67 = 8.
    return a + (d - a) * mid / std::max(1, dst - a - tail);
}
} // namespace

std::shared_ptr<BitmapData> compose(const std::shared_ptr<BitmapData>& src, int sx, int sy, int sw, int sh,
                                    const std::array<int, 4>& s, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    if (!src || src->pixels.empty() || sw <= 0 || sh <= 0) {
        out->fillRect(0, 0, w, h, 0xFF4A4A5A);
        if (w > 2 && h > 2) out->fillRect(1, 1, w - 2, h - 2, 0xFFE8E8EE);
        return out;
    }
    // The region is cut at the picture's edge so the copy never reads past its right or bottom
    // side. A region wholly outside gives a transparent bitmap, not the box used for a missing
    // source.
    sw = std::min(sw, src->width - sx);
    sh = std::min(sh, src->height - sy);
    if (sw <= 0 || sh <= 0) return out;
    for (int y = 0; y < h; ++y) {
        int syy = sy + mapAxis(y, h, sh, s[1], s[3]);
        for (int x = 0; x < w; ++x) {
            int sxx = sx + mapAxis(x, w, sw, s[0], s[2]);
            std::memcpy(&out->pixels[(static_cast<size_t>(y) * w + x) * 4],
                        &src->pixels[(static_cast<size_t>(syy) * src->width + sxx) * 4], 4);
        }
    }
    // The pixels were written directly, so the version is raised by hand.
    ++out->version;
    return out;
}

} // namespace FlxUISlice

FlxUI9SliceSprite::FlxUI9SliceSprite(double x, double y, const std::string& graphic, const FlxRect& rect,
                                     std::array<int, 4> slice9, int)
    : FlxSprite(x, y), source_(FlxUISlice::load(graphic)), slice_(slice9) {
    resize(rect.width, rect.height);
}

void FlxUI9SliceSprite::resize(double w, double h) {
    // Fractions are dropped: 20.9 becomes 20, and 0.5 becomes 1 through the lower limit. The
    // hitbox takes these whole numbers, so it matches the picture.
    int iw = std::max(1, static_cast<int>(w)), ih = std::max(1, static_cast<int>(h));
    int sw = source_ ? source_->width : 0, sh = source_ ? source_->height : 0;
    loadGraphic(FlxGraphic::fromBitmapData(FlxUISlice::compose(source_, 0, 0, sw, sh, slice_, iw, ih), true,
                                           "", false));
    width = iw;
    height = ih;
}

bool FlxUI9SliceSprite::containsPointer() const {
    return exists && visible && FlxUIPointer::overlaps(*this);
}
