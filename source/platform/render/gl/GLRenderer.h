#pragma once
// The OpenGL 3.3 core renderer. Needs a current context (made by the SDL video backend). Each camera is
// drawn into its own target, cleared to its background colour, in batches of quads that share a texture,
// a shader instance and a filter; the targets are composited in list order into the letterboxed game area.
// Alpha is premultiplied throughout.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

class BitmapData;
class FlxShader;
class ShaderSource;
class TexturePage;

class GLRenderer : public IRenderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    void beginFrame(int windowW, int windowH, int gameW, int gameH) override;
    void drawCamera(const CameraView& view, const DrawList& list) override;
    void drawOverlayText(const std::string& text, int x, int y, uint32_t rgb, int size) override;
    void endFrame() override;
    bool screenshot(std::vector<uint8_t>& rgba, int& w, int& h) override;

private:
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
        int size = 1;
    };
    struct Program {
        unsigned id = 0;
        bool failed = false;
        int projection = -1, textureSize = -1, hasTransform = -1, hasColorTransform = -1, bitmap = -1;
        std::vector<Uniform> uniforms; // the shader's own, set from its parameters
        std::shared_ptr<const ShaderSource> source;
    };
    struct Target {
        unsigned fbo = 0, tex = 0;
        int w = 0, h = 0;
    };

    Program& programFor(const FlxShader* shader);
    Program compile(const std::string& fragment, const std::string& vertex);
    unsigned textureFor(BitmapData& bitmap);
    // The page's texture, its pictures' changed pixels sent first.
    unsigned textureFor(TexturePage& page);
    Target& targetFor(size_t index, int w, int h);
    void useProgram(Program& p, const FlxShader* shader, const float* projection, int texW, int texH);
    // Appends one quad's four vertices.
    void pushQuad(const DrawQuad& q);
    void uploadVertices();
    void drawRange(size_t firstQuad, size_t count);

    Program* defaultProgram_ = nullptr;
    std::map<const ShaderSource*, Program> programs_;
    std::vector<float> uniformScratch_;
    std::vector<int> intScratch_;
    std::vector<Target> targets_;
    size_t targetsUsed_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    unsigned samplers_[2] = {0, 0}; // nearest, linear
    std::shared_ptr<BitmapData> white_;
    std::vector<float> vertices_;
    std::vector<uint8_t> borderScratch_; // a page picture with its border
    // GL textures this renderer made; freed with it (a bitmap outliving the context must not call GL).
    std::shared_ptr<int> token_;

    int windowW_ = 0, windowH_ = 0, gameW_ = 0, gameH_ = 0;
    double scale_ = 1;
    int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;

    // The frame-rate counter's line, made again only when its text changes.
    bool renderOverlay(const std::string& text, uint32_t rgb, int size);
    std::shared_ptr<BitmapData> overlay_;
    std::vector<uint8_t> overlayCoverage_;
    std::string overlayFont_; // found once
    std::string overlayText_;
    uint32_t overlayRgb_ = 0;
    int overlaySize_ = 0;
    bool overlayShown_ = false;
    std::vector<uint8_t> lastFrame_;
    int lastW_ = 0, lastH_ = 0;
};
