#pragma once
// The OpenGL 3.3 core renderer. Needs a current context (made by the SDL video backend).
#include <cstdint>
#include <map>
#include <string>

#include "platform/render/Renderer.h"

class GLRenderer : public IRenderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    void beginFrame(int windowW, int windowH, int gameW, int gameH) override;
    void drawOverlayText(const std::string& text, int x, int y, uint32_t rgb, int size) override;
    void endFrame() override;
    bool screenshot(std::vector<uint8_t>& rgba, int& w, int& h) override;

private:
    struct TextTexture {
        unsigned tex = 0;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    void drawTexturedQuad(unsigned tex, float x, float y, float w, float h);
    unsigned program_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    int windowW_ = 0, windowH_ = 0;
    std::map<std::string, TextTexture> textCache_;
    void* font_ = nullptr;
    std::vector<uint8_t> lastFrame_;
    int lastW_ = 0, lastH_ = 0;
    int fontSize_ = 0;
};
