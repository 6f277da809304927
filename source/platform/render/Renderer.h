#pragma once
// The drawing backend. The GL form renders; the null form keeps frame logic and draws nothing, so every
// screen runs headless in tests and benchmarks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

// One camera as the renderer composites it: its content (the draw list, in camera pixels) is drawn into
// a target of width x height cleared to bgColor, the effect overlays go on top, and the target is placed
// at (x, y) + offset in the game area, turned by angle about its centre, tinted and faded.
struct CameraView {
    double x = 0, y = 0;
    int width = 0, height = 0;
    double offsetX = 0, offsetY = 0; // shake
    uint32_t bgColor = 0xFF000000;
    double alpha = 1;
    double angle = 0;
    uint32_t color = 0xFFFFFFFF;
    uint32_t flashColor = 0;
    double flashAlpha = 0;
    uint32_t fadeColor = 0;
    double fadeAlpha = 0;
    bool smooth = false;
};

// What a frame cost, for tests and benchmarks.
struct RenderStats {
    int cameras = 0;
    int quads = 0;
    int batches = 0;
    int drawCalls = 0;
};

// The draw calls the GL renderer makes for one camera: one per batch with a drawable texture, one for the
// flash and fade overlays when either shows, one to composite the camera.
int drawCallsFor(const CameraView& view, const DrawList& list);

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // The game area (gameW x gameH logical pixels) is scaled into the window with its aspect kept.
    virtual void beginFrame(int windowW, int windowH, int gameW, int gameH) = 0;
    // Renders one camera and composites it over the cameras drawn before it this frame.
    virtual void drawCamera(const CameraView&, const DrawList& list) {
        ++frameStats.cameras;
        frameStats.quads += static_cast<int>(list.quads.size());
        frameStats.batches += static_cast<int>(list.batches.size());
    }
    // Text in window pixels above the game, unscaled (the frame-rate counter).
    virtual void drawOverlayText(const std::string& text, int x, int y, uint32_t rgb, int size) = 0;
    virtual void endFrame() = 0;
    // The last finished frame as RGBA rows, top row first. False when the backend draws nothing.
    virtual bool screenshot(std::vector<uint8_t>& rgba, int& w, int& h) {
        (void)rgba, (void)w, (void)h;
        return false;
    }
    virtual bool isNull() const { return false; }
    long framesDrawn = 0;
    // Counted from beginFrame; lastStats holds the finished frame's.
    RenderStats frameStats;
    RenderStats lastStats;
    // Tests set this so each finished frame is kept for screenshot() (read back before it is presented).
    bool captureFrames = false;
};

// Draws nothing, but counts the draw calls the GL renderer would make.
class NullRenderer : public IRenderer {
public:
    void beginFrame(int, int, int, int) override { frameStats = {}; }
    void drawCamera(const CameraView& view, const DrawList& list) override {
        IRenderer::drawCamera(view, list);
        frameStats.drawCalls += drawCallsFor(view, list);
    }
    void drawOverlayText(const std::string& text, int, int, uint32_t, int) override {
        lastOverlayText = text;
        if (!text.empty()) ++frameStats.drawCalls;
    }
    void endFrame() override {
        lastStats = frameStats;
        ++framesDrawn;
    }
    bool isNull() const override { return true; }
    std::string lastOverlayText;
};
