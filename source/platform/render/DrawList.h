#pragma once
// What a camera collects during a frame's draw: transformed quads, grouped into batches that share a
// texture, a filter and a shader program with equal parameters (sprite values travel with the quads).
// Small pictures drawn with the default shader share texture pages (TexturePage), so their quads join
// across pictures; their texture coordinates are then the page's. Each batch is one draw call on GL; the
// null renderer counts the same batches.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/render/FlxShader.h"
#include "platform/render/TexturePage.h"

struct DrawQuad {
    // Corners top-left, top-right, bottom-left, bottom-right of the source, in camera pixels (before the
    // camera's own position, angle and alpha are applied at composite).
    float x[4] = {};
    float y[4] = {};
    // Texture coordinates, 0..1 across the graphic.
    float u[4] = {};
    float v[4] = {};
    // Straight (not premultiplied) tint and alpha.
    float r = 1, g = 1, b = 1, a = 1;
    // The shader's sprite values, the same at the four corners.
    float values[ShaderSource::MAX_SPRITE_VALUES] = {};
};

struct DrawBatch {
    std::shared_ptr<BitmapData> bitmap; // the first quad's
    std::shared_ptr<FlxShader> shader;  // null: the default sprite shader; else the first quad's
    bool smooth = false;
    uint32_t first = 0;
    uint32_t count = 0;
    std::shared_ptr<TexturePage> page; // set: every quad's picture sits on this page
};

class DrawList {
public:
    std::vector<DrawQuad> quads;
    std::vector<DrawBatch> batches;

    void add(const std::shared_ptr<BitmapData>& bitmap, const std::shared_ptr<FlxShader>& shader, bool smooth,
             const DrawQuad& q) {
        // Custom shaders may read the texture size or coordinates as the picture's own: they keep its
        // texture.
        TexturePage* page = bitmap && !shader ? TexturePage::pageFor(bitmap) : nullptr;
        if (batches.empty() || !joins(batches.back(), bitmap, page, shader.get(), smooth)) {
            batches.push_back(DrawBatch{bitmap, shader, smooth, static_cast<uint32_t>(quads.size()), 0,
                                        page ? bitmap->page : nullptr});
        }
        quads.push_back(q);
        if (page) {
            DrawQuad& placed = quads.back();
            const float x0 = static_cast<float>(TexturePage::originX(*bitmap)),
                        y0 = static_cast<float>(TexturePage::originY(*bitmap));
            const float w = static_cast<float>(bitmap->width), h = static_cast<float>(bitmap->height);
            for (int i = 0; i < 4; ++i) {
                placed.u[i] = (x0 + placed.u[i] * w) / TexturePage::SIZE;
                placed.v[i] = (y0 + placed.v[i] * h) / TexturePage::SIZE;
            }
        }
        ++batches.back().count;
    }
    static bool joins(const DrawBatch& b, const std::shared_ptr<BitmapData>& bitmap, const TexturePage* page,
                      const FlxShader* shader, bool smooth) {
        if (b.smooth != smooth) return false;
        if (page || b.page) return b.page.get() == page && !b.shader && !shader;
        if (b.bitmap != bitmap) return false;
        const FlxShader* mine = b.shader.get();
        return mine == shader || (mine && shader && mine->drawsLike(*shader));
    }
    void clear() {
        quads.clear();
        batches.clear();
    }
};
