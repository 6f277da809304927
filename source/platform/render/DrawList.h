#pragma once
// What a camera collects during a frame's draw: transformed quads, grouped into batches that share a
// texture, a filter and a shader program with equal parameters (sprite values travel with the quads).
// Each batch is one draw call on GL; the null renderer counts the same batches.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/FlxShader.h"

class BitmapData;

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
    std::shared_ptr<BitmapData> bitmap;
    std::shared_ptr<FlxShader> shader; // null: the default sprite shader; else the first quad's
    bool smooth = false;
    uint32_t first = 0;
    uint32_t count = 0;
};

class DrawList {
public:
    std::vector<DrawQuad> quads;
    std::vector<DrawBatch> batches;

    void add(const std::shared_ptr<BitmapData>& bitmap, const std::shared_ptr<FlxShader>& shader, bool smooth,
             const DrawQuad& q) {
        if (batches.empty() || !joins(batches.back(), bitmap, shader.get(), smooth)) {
            batches.push_back(DrawBatch{bitmap, shader, smooth, static_cast<uint32_t>(quads.size()), 0});
        }
        quads.push_back(q);
        ++batches.back().count;
    }
    static bool joins(const DrawBatch& b, const std::shared_ptr<BitmapData>& bitmap, const FlxShader* shader,
                      bool smooth) {
        if (b.bitmap != bitmap || b.smooth != smooth) return false;
        const FlxShader* mine = b.shader.get();
        return mine == shader || (mine && shader && mine->drawsLike(*shader));
    }
    void clear() {
        quads.clear();
        batches.clear();
    }
};
