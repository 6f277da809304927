#pragma once
// Small pictures share textures: each is placed once, at its first plain draw, on a page of many, so that
// sprites of different small pictures draw in one call. A picture keeps its own pixels, size and id; the
// page is only where it sits, with a one-pixel border that repeats its edges so that smooth scaling never
// reads a neighbour. The GL renderer makes each page's texture from its pictures; the null renderer counts
// the same batches.
#include <cstdint>
#include <memory>
#include <vector>

class BitmapData;
class GpuTexture;

class TexturePage {
public:
    static constexpr int SIZE = 2048;
    // Larger pictures keep a texture of their own.
    static constexpr int MAX_SIDE = 512;

    // The page `bitmap` sits on, placing it there at the first call; null when it keeps its own texture
    // (too large, empty, or changed in size since it was placed).
    static TexturePage* pageFor(const std::shared_ptr<BitmapData>& bitmap);
    // Where the bitmap's top-left pixel sits, in texels.
    static int originX(const BitmapData& b);
    static int originY(const BitmapData& b);

    // What sits here, in placing order; a member freed since reads null.
    std::vector<std::weak_ptr<BitmapData>> members;
    // Set when a member was placed or changed its pixels since the renderer last sent them.
    bool dirty = true;
    std::shared_ptr<GpuTexture> gpu;

private:
    struct Shelf {
        int y, height, used;
    };
    bool place(BitmapData& b, int w, int h);
    std::vector<Shelf> shelves_;
    int nextY_ = 0;
};
