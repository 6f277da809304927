/*
 * Works out a camera's draw calls without drawing: one composite, one per batch with pixels, one
 * shared by both overlays. GLRenderer::drawCamera has to skip and join alike.
 */
#include "platform/render/Renderer.h"

#include "platform/display/BitmapData.h"

int drawCallsFor(const CameraView& view, const DrawList& list) {
    if (view.width <= 0 || view.height <= 0) return 0;
    int calls = 1;
    for (auto& b : list.batches)
        if (b.bitmap && b.bitmap->width > 0 && b.bitmap->height > 0 && !b.bitmap->pixels.empty()) ++calls;
    auto shows = [](uint32_t argb, double alpha) { return alpha * ((argb >> 24) & 0xFF) / 255.0 > 0; };
    if (shows(view.flashColor, view.flashAlpha) || shows(view.fadeColor, view.fadeAlpha)) ++calls;
    return calls;
}
