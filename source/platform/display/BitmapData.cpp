/*
 * Keeps bitmaps as premultiplied RGBA rows, converting straight colours on the way in and dividing
 * the alpha out again on reads. Changes to a finished bitmap go through fillRect or dispose, and
 * both bump version, which is what makes the renderer upload again. The two loaders write straight
 * into a new bitmap instead, where version 1 already differs from gpuVersion 0.
 */
#include "platform/display/BitmapData.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>

#include "platform/util/Trace.h"

namespace {
// Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha
// 255 leaves a colour unchanged.
void premultiplyInto(uint8_t* out, const uint8_t* in, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint8_t a = in[i * 4 + 3];
        out[i * 4 + 0] = static_cast<uint8_t>((in[i * 4 + 0] * a + 127) / 255);
        out[i * 4 + 1] = static_cast<uint8_t>((in[i * 4 + 1] * a + 127) / 255);
        out[i * 4 + 2] = static_cast<uint8_t>((in[i * 4 + 2] * a + 127) / 255);
        out[i * 4 + 3] = a;
    }
}
} // namespace

BitmapData::BitmapData(int w, int h, bool transparent_, uint32_t fill)
    : width(std::max(0, w)), height(std::max(0, h)), transparent(transparent_) {
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!transparent) fill |= 0xFF000000;
    if (fill) fillRect(0, 0, width, height, fill);
}

std::shared_ptr<BitmapData> BitmapData::fromRGBA(int w, int h, const uint8_t* rgba) {
    auto b = std::make_shared<BitmapData>(w, h);
    if (rgba) premultiplyInto(b->pixels.data(), rgba, static_cast<size_t>(b->width) * b->height);
    return b;
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        trace("could not load the image ", path, ": ", IMG_GetError());
        return nullptr;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // premultiplyInto reads.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!conv) {
        trace("could not convert the image ", path, ": ", SDL_GetError());
        return nullptr;
    }
    auto b = std::make_shared<BitmapData>(conv->w, conv->h);
    SDL_LockSurface(conv);
    // Row by row, because the surface's pitch may be wider than w * 4 bytes.
    for (int row = 0; row < conv->h; ++row)
        premultiplyInto(b->pixels.data() + static_cast<size_t>(row) * conv->w * 4,
                        static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(row) * conv->pitch,
                        static_cast<size_t>(conv->w));
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return b;
}

// Low alpha loses precision: 200 stored at alpha 128 is 100, and reads back as 25564 / 128 = 199.
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    uint32_t a = p[3];
    if (a == 0) return 0;
    auto un = [a](uint8_t c) { return std::min<uint32_t>(255, (c * 255u + a / 2) / a); };
    return a << 24 | un(p[0]) << 16 | un(p[1]) << 8 | un(p[2]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    fillRect(x, y, 1, 1, argb);
}

// Overwrites, never blends. The rectangle is clipped first: x -2 with width 5 fills columns 0 to
// 2. If nothing is left, version stays as it is.
void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    if (x1 <= x0 || y1 <= y0 || pixels.empty()) return;
    uint8_t in[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                     static_cast<uint8_t>(argb), static_cast<uint8_t>(transparent ? argb >> 24 : 0xFF)};
    uint8_t px[4];
    premultiplyInto(px, in, 1);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col)
            std::copy_n(px, 4, &pixels[(static_cast<size_t>(row) * width + col) * 4]);
    ++version;
}

// Width and height survive; the empty pixel vector is what makes later reads return 0 and fills do
// nothing.
void BitmapData::dispose() {
    pixels.clear();
    pixels.shrink_to_fit();
    gpu.reset();
    disposed_ = true;
    ++version;
}
