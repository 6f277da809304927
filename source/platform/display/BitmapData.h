#pragma once
// Decoded pixels in memory, independent of any GL context: sizes and pixels are known headless, and the
// renderer uploads them at the first draw (again whenever `version` changes).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/Object.h"

// A renderer's copy of a bitmap on the GPU. The renderer makes it and frees it.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

class BitmapData : public Object {
public:
    // Filled with the ARGB colour (transparent black by default).
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0);
    const char* className() const override { return "openfl.display.BitmapData"; }

    // Decodes an image file (PNG and whatever SDL_image reads). Null and a trace line on failure.
    static std::shared_ptr<BitmapData> fromFile(const std::string& path);
    // From straight (not premultiplied) RGBA rows, top row first.
    static std::shared_ptr<BitmapData> fromRGBA(int width, int height, const uint8_t* rgba);

    int width = 0;
    int height = 0;
    bool transparent = true;
    // Premultiplied RGBA rows, top row first: the form the renderer blends with.
    std::vector<uint8_t> pixels;
    // Bumped on every change of the pixels.
    uint32_t version = 1;
    // Set by the renderer at the first draw.
    std::shared_ptr<GpuTexture> gpu;
    uint32_t gpuVersion = 0;
    // When only these runs of columns [x0, x1) changed since gpuVersion (and the version was bumped once),
    // the renderer may send just them; empty (the default) sends the whole bitmap.
    std::vector<std::pair<int, int>> changedColumns;
    // A shared texture page it sits on (see TexturePage), at (pageX, pageY) with its border; pageVersion is
    // the version the renderer last sent there. pageRefused: placed once and left, or never to be placed.
    std::shared_ptr<class TexturePage> page;
    int pageX = 0, pageY = 0, pageW = 0, pageH = 0;
    uint32_t pageVersion = 0;
    bool pageRefused = false;

    // ARGB, not premultiplied. Outside the bitmap: 0.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    // Releases the pixels and the GPU copy.
    void dispose();
    bool disposed() const { return disposed_; }

private:
    bool disposed_ = false;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;
