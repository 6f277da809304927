#pragma once
// The drawing backend. The GL form renders; the null form keeps frame logic and draws nothing, so every
// screen runs headless in tests and benchmarks.
#include <cstdint>
#include <string>
#include <vector>

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // The game area (gameW x gameH logical pixels) is scaled into the window with its aspect kept.
    virtual void beginFrame(int windowW, int windowH, int gameW, int gameH) = 0;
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
    // Tests set this so each finished frame is kept for screenshot() (read back before it is presented).
    bool captureFrames = false;
};

class NullRenderer : public IRenderer {
public:
    void beginFrame(int, int, int, int) override {}
    void drawOverlayText(const std::string& text, int, int, uint32_t, int) override {
        lastOverlayText = text;
    }
    void endFrame() override { ++framesDrawn; }
    bool isNull() const override { return true; }
    std::string lastOverlayText;
};
