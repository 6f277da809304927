#include "platform/render/gl/GLRenderer.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <epoxy/gl.h>

#include "platform/util/Trace.h"

namespace {
const char* VERT = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
uniform vec2 viewSize;
out vec2 vUv;
void main() {
    vUv = uv;
    gl_Position = vec4(pos.x / viewSize.x * 2.0 - 1.0, 1.0 - pos.y / viewSize.y * 2.0, 0.0, 1.0);
})";
const char* FRAG = R"(#version 330 core
in vec2 vUv;
uniform sampler2D tex;
out vec4 color;
void main() { color = texture(tex, vUv); })";

unsigned compile(GLenum type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        trace("shader error: ", log);
    }
    return s;
}

const char* FONT_FILES[] = {"assets/fonts/vcr.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
} // namespace

GLRenderer::GLRenderer() {
    unsigned vs = compile(GL_VERTEX_SHADER, VERT), fs = compile(GL_FRAGMENT_SHADER, FRAG);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 16, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    if (!TTF_WasInit()) TTF_Init();
}

GLRenderer::~GLRenderer() {
    for (auto& [k, t] : textCache_)
        glDeleteTextures(1, &t.tex);
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void GLRenderer::beginFrame(int windowW, int windowH, int, int) {
    windowW_ = windowW;
    windowH_ = windowH;
    glViewport(0, 0, windowW, windowH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::drawTexturedQuad(unsigned tex, float x, float y, float w, float h) {
    float v[16] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "viewSize"), static_cast<float>(windowW_),
                static_cast<float>(windowH_));
    glUniform1i(glGetUniformLocation(program_, "tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

void GLRenderer::drawOverlayText(const std::string& text, int x, int y, uint32_t rgb, int size) {
    if (text.empty()) return;
    if (!font_ || fontSize_ != size) {
        if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
        font_ = nullptr;
        for (const char* f : FONT_FILES)
            if ((font_ = TTF_OpenFont(f, size))) break;
        fontSize_ = size;
        if (!font_) {
            traceLimited("no font for the overlay text");
            return;
        }
    }
    std::string key = text + "\x01" + std::to_string(rgb);
    auto it = textCache_.find(key);
    if (it == textCache_.end()) {
        SDL_Color c{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                    255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), text.c_str(), c);
        if (!s) return;
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!conv) return;
        // Premultiply, to match the blend function.
        auto* px = static_cast<uint8_t*>(conv->pixels);
        for (int row = 0; row < conv->h; ++row)
            for (int col = 0; col < conv->w; ++col) {
                uint8_t* p = px + row * conv->pitch + col * 4;
                p[0] = static_cast<uint8_t>(p[0] * p[3] / 255);
                p[1] = static_cast<uint8_t>(p[1] * p[3] / 255);
                p[2] = static_cast<uint8_t>(p[2] * p[3] / 255);
            }
        TextTexture t;
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, conv->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, conv->w, conv->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     conv->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        t.w = conv->w;
        t.h = conv->h;
        SDL_FreeSurface(conv);
        // The counter changes text every second; keep the cache small.
        if (textCache_.size() > 64) {
            for (auto& [k, old] : textCache_)
                glDeleteTextures(1, &old.tex);
            textCache_.clear();
        }
        it = textCache_.emplace(key, t).first;
    }
    it->second.lastUsed = framesDrawn;
    drawTexturedQuad(it->second.tex, static_cast<float>(x), static_cast<float>(y),
                     static_cast<float>(it->second.w), static_cast<float>(it->second.h));
}

void GLRenderer::endFrame() {
    ++framesDrawn;
    if (!captureFrames || windowW_ <= 0 || windowH_ <= 0) return;
    lastW_ = windowW_;
    lastH_ = windowH_;
    std::vector<uint8_t> flipped(static_cast<size_t>(lastW_) * lastH_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, lastW_, lastH_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    lastFrame_.resize(flipped.size());
    for (int row = 0; row < lastH_; ++row)
        std::copy_n(flipped.data() + static_cast<size_t>(lastH_ - 1 - row) * lastW_ * 4,
                    static_cast<size_t>(lastW_) * 4,
                    lastFrame_.data() + static_cast<size_t>(row) * lastW_ * 4);
}

bool GLRenderer::screenshot(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (lastFrame_.empty()) return false;
    rgba = lastFrame_;
    w = lastW_;
    h = lastH_;
    return true;
}
