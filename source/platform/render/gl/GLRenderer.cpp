/*
 * Draws each camera's quads into an offscreen target, then draws that target as one quad into the
 * window, through a single vertex array and a vertex buffer refilled for each pass. A frame runs
 * beginFrame, drawCamera per camera, drawOverlayText, endFrame; beginFrame fixes the scale and
 * blend state the others rely on. Textures are made or refreshed when a draw first needs them, by
 * comparing version numbers, and programs are cached by their interned source. Blending and stored
 * pixels are premultiplied throughout. All of it, constructor and destructor included, needs the
 * GL context current.
 */
#include "platform/render/gl/GLRenderer.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/render/FlxShader.h"
#include "platform/render/TexturePage.h"
#include "platform/text/TextEngine.h"
#include "platform/util/Trace.h"

namespace {

// The attribute offsets in the constructor and the array in pushQuad both follow this layout, so
// the three change together. A vertex takes 13 * 4 = 52 bytes.
constexpr int FLOATS_PER_VERTEX = 13; // x y u v alpha r g b a, then the four sprite values

// A texture name owned by a bitmap or a page, which may outlive the renderer. The weak owner tells
// whether the renderer that made it still exists, and which one it was.
class GLTexture : public GpuTexture {
public:
    GLTexture(unsigned id, std::weak_ptr<int> owner) : id(id), owner(std::move(owner)) {}
    ~GLTexture() override {
        // Once the renderer has dropped its token the name is simply forgotten, since the context
        // may be gone too.
        if (owner.lock()) glDeleteTextures(1, &id);
    }
    unsigned id;
    std::weak_ptr<int> owner;
    // Zero until the first upload, so a new texture never matches a picture's size and gets full
    // storage.
    int w = 0, h = 0; // of the storage
};

// Reads the log of a shader or, with program set, of a linked program. The two kinds of object
// need different GL calls.
std::string shaderLog(unsigned obj, bool program) {
    int len = 0;
    if (program)
        glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so that an empty log still gives a valid buffer. The terminator GL writes
    // is trimmed below with any trailing newlines.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    if (program)
        glGetProgramInfoLog(obj, len, nullptr, log.data());
    else
        glGetShaderInfoLog(obj, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Returns the shader, which the caller must delete, or 0 with the compiler's log in error.
unsigned compileStage(GLenum type, const std::string& src, std::string& error) {
    unsigned s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = shaderLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Pixels (0..w, 0..h, y down) to clip space.
void ortho(float* m, double w, double h) {
    std::fill(m, m + 16, 0.0f);
    // Column-major, so m[12] and m[13] are the translation. With w = 1280, x = 0 gives -1, 640
    // gives 0 and 1280 gives 1; y is negated, so 0 gives 1 and h gives -1.
    m[0] = static_cast<float>(2.0 / w);
    m[5] = static_cast<float>(-2.0 / h);
    m[10] = 1;
    m[12] = -1;
    m[13] = 1;
    m[15] = 1;
}

// For glClearColor, which passes through neither shader nor blending and so must get premultiplied
// values itself. 0x80FF0000 at scale 1 gives about (0.5, 0, 0, 0.5).
void premultiplied(uint32_t argb, float alphaScale, float out[4]) {
    float a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f * alphaScale;
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f * a;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f * a;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f * a;
    out[3] = a;
}

// Corners run top-left, top-right, bottom-left, bottom-right, the order the index pattern in
// uploadVertices expects. The top byte of rgb is ignored; opacity comes from alpha alone.
DrawQuad rectQuad(double x, double y, double w, double h, uint32_t rgb, double alpha) {
    DrawQuad q;
    const double xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = static_cast<float>(xs[i]);
        q.y[i] = static_cast<float>(ys[i]);
        q.u[i] = us[i];
        q.v[i] = vs[i];
    }
    q.r = static_cast<float>(((rgb >> 16) & 0xFF) / 255.0);
    q.g = static_cast<float>(((rgb >> 8) & 0xFF) / 255.0);
    q.b = static_cast<float>((rgb & 0xFF) / 255.0);
    q.a = static_cast<float>(alpha);
    return q;
}

} // namespace

// The token's value means nothing; its address identifies this renderer and its lifetime tells
// textures whether they may still call GL.
GLRenderer::GLRenderer() : token_(std::make_shared<int>(0)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so it is made while vao_ is bound, and a draw then
    // needs only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    // Locations 0 to 4 are position, texture coordinate, alpha, colour and sprite values.
    // compile() binds no attribute names, so the vertex source itself has to place them at these
    // numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    glBindVertexArray(0);

    // Filtering lives in samplers rather than in the textures, so one texture can be drawn sharp
    // in one batch and smooth in the next. Index 0 is nearest, index 1 linear.
    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
        GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // One opaque white texel: flash and fade quads sample it, so their vertex colour comes out
    // unchanged.
    white_ = std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF);
    FlxGraphicsShader standard;
    auto& p = programs_[standard.source().get()];
    p = compile(standard.fragmentSource(), standard.vertexSource());
    p.source = standard.source();
    // This pointer is kept for the renderer's life, so programs_ must not move or drop its entries
    // as others are added.
    defaultProgram_ = &p;
}

GLRenderer::~GLRenderer() {
    // Textures bitmaps still hold go with the context; their owners must not call GL after this.
    token_.reset();
    overlay_.reset();
    white_.reset();
    for (auto& t : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.tex);
    }
    // A program that failed to build has id 0 and nothing to delete.
    for (auto& [k, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteSamplers(2, samplers_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

// Builds a program and looks up its uniforms once. On failure it returns an entry marked failed,
// which programFor caches, so a broken source is compiled and reported a single time.
GLRenderer::Program GLRenderer::compile(const std::string& fragment, const std::string& vertex) {
    Program p;
    std::string error;
    unsigned vs = compileStage(GL_VERTEX_SHADER, vertex, error);
    // Skipped when the vertex stage failed, so error still holds that stage's log.
    unsigned fs = vs ? compileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        trace("shader does not compile; drawing with the default shader: ", error);
        if (vs) glDeleteShader(vs);
        p.failed = true;
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // GL keeps an attached shader until its program is deleted, so both can be released here
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        trace("shader does not link; drawing with the default shader: ", shaderLog(p.id, true));
        glDeleteProgram(p.id);
        p.id = 0;
        p.failed = true;
        return p;
    }
    // A uniform the program does not use gives -1, which the glUniform calls ignore, so useProgram
    // sets them all without checking.
    p.projection = glGetUniformLocation(p.id, "projection");
    p.textureSize = glGetUniformLocation(p.id, "textureSize");
    p.hasTransform = glGetUniformLocation(p.id, "hasTransform");
    p.hasColorTransform = glGetUniformLocation(p.id, "hasColorTransform");
    p.bitmap = glGetUniformLocation(p.id, "bitmap");
    int count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    for (int i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL reports an array as "name[0]"; cut at the bracket, it matches the parameter's name,
        // while size keeps the element count.
        if (auto b = n.find('['); b != std::string::npos) n.resize(b);
        // useProgram sets these itself, and gl_ names are built in; the rest are looked up among
        // the shader's parameters.
        if (n == "projection" || n == "textureSize" || n == "hasTransform" || n == "hasColorTransform" ||
            n == "bitmap" || n.rfind("gl_", 0) == 0)
            continue;
        p.uniforms.push_back({n, glGetUniformLocation(p.id, n.c_str()), type, size});
    }
    return p;
}

// Finds or builds the shader's program, falling back to the default for a null shader or a failed
// build. The source's address is enough as a key because equal texts are interned as one object.
GLRenderer::Program& GLRenderer::programFor(const FlxShader* shader) {
    if (!shader) return *defaultProgram_;
    auto it = programs_.find(shader->source().get());
    if (it == programs_.end()) {
        it = programs_
                 .emplace(shader->source().get(), compile(shader->fragmentSource(), shader->vertexSource()))
                 .first;
        // Held, so that the address stays this program's.
        it->second.source = shader->source();
    }
    return it->second.failed ? *defaultProgram_ : it->second;
}

// Makes p current and sets all its uniforms. GL keeps uniform values in the program, so skipping
// one here would leave what the last instance sharing that program had set.
void GLRenderer::useProgram(Program& p, const FlxShader* shader, const float* projection, int texW,
                            int texH) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection);
    glUniform2f(p.textureSize, static_cast<float>(texW), static_cast<float>(texH));
    glUniform1i(p.hasTransform, 1);
    glUniform1i(p.hasColorTransform, 1);
    // Texture unit 0, the one beginFrame makes active and every bind in this renderer uses.
    glUniform1i(p.bitmap, 0);
    // The shader's own uniforms: its parameter of the same name, zeros where it has none.
    for (auto& u : p.uniforms) {
        int comps = 1;
        bool isFloat = true;
        switch (u.type) {
        case GL_FLOAT:
            comps = 1;
            break;
        case GL_FLOAT_VEC2:
            comps = 2;
            break;
        case GL_FLOAT_VEC3:
            comps = 3;
            break;
        case GL_FLOAT_VEC4:
            comps = 4;
            break;
        case GL_INT:
        case GL_BOOL:
            comps = 1, isFloat = false;
            break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            comps = 2, isFloat = false;
            break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            comps = 3, isFloat = false;
            break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            comps = 4, isFloat = false;
            break;
        default:
            continue; // samplers and matrices are not shader parameters here
        }
        // Numbers for the whole array: a vec3 of 4 elements takes 12. The scratch buffers only
        // grow, so repeated draws do not allocate.
        size_t n = static_cast<size_t>(comps) * static_cast<size_t>(u.size);
        if (uniformScratch_.size() < n) uniformScratch_.resize(n);
        float* f = uniformScratch_.data();
        if (shader)
            shader->readValues(u.name, f, n);
        else
            std::fill(f, f + n, 0.0f);
        if (isFloat) {
            switch (comps) {
            case 1:
                glUniform1fv(u.location, u.size, f);
                break;
            case 2:
                glUniform2fv(u.location, u.size, f);
                break;
            case 3:
                glUniform3fv(u.location, u.size, f);
                break;
            default:
                glUniform4fv(u.location, u.size, f);
                break;
            }
        } else {
            // Ints and bools come through the same float read and are converted back; a float
            // holds whole numbers exactly up to 16777216.
            if (intScratch_.size() < n) intScratch_.resize(n);
            int* v = intScratch_.data();
            for (size_t i = 0; i < n; ++i)
                v[i] = static_cast<int>(f[i]);
            switch (comps) {
            case 1:
                glUniform1iv(u.location, u.size, v);
                break;
            case 2:
                glUniform2iv(u.location, u.size, v);
                break;
            case 3:
                glUniform3iv(u.location, u.size, v);
                break;
            default:
                glUniform4iv(u.location, u.size, v);
                break;
            }
        }
    }
}

// Brings the bitmap's own texture up to date and returns its name, or 0 when there is nothing to
// draw. When it uploads it leaves the texture bound, so callers bind the one they want afterwards.
unsigned GLRenderer::textureFor(BitmapData& b) {
    if (b.width <= 0 || b.height <= 0 || b.pixels.empty()) return 0;
    auto* tex = dynamic_cast<GLTexture*>(b.gpu.get());
    // A texture made by another renderer counts as none, and a new one replaces it below.
    if (tex && tex->owner.lock() != token_) tex = nullptr;
    if (tex && b.gpuVersion == b.version) return tex->id;
    if (!tex) {
        unsigned id = 0;
        glGenTextures(1, &id);
        auto t = std::make_shared<GLTexture>(id, token_);
        tex = t.get();
        b.gpu = t;
    }
    glBindTexture(GL_TEXTURE_2D, tex->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    bool fresh = tex->w != b.width || tex->h != b.height;
    // changedColumns is trusted only when the texture is exactly one version behind. After a
    // larger gap, or a change of size, the whole picture is sent.
    if (!fresh && b.gpuVersion + 1 == b.version && !b.changedColumns.empty()) {
        // Only the columns that changed (a text whose score moved).
        glPixelStorei(GL_UNPACK_ROW_LENGTH, b.width);
        for (auto [x0, x1] : b.changedColumns) {
            // Rows are read at full width starting x0 pixels in. For columns 40 to 60 of a picture
            // 200 wide, each row skips 40 pixels, sends 20 and steps on by 200.
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, 0, x1 - x0, b.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            b.pixels.data());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     b.pixels.data());
        tex->w = b.width;
        tex->h = b.height;
    }
    // Cleared after a full upload too, or old columns would be taken for the next version's
    // changes.
    b.changedColumns.clear();
    b.gpuVersion = b.version;
    return tex->id;
}

// Brings the page's texture up to date, sending only members whose pixels changed, or all of them
// when the texture is new.
unsigned GLRenderer::textureFor(TexturePage& page) {
    auto* tex = dynamic_cast<GLTexture*>(page.gpu.get());
    if (tex && tex->owner.lock() != token_) tex = nullptr;
    if (tex && !page.dirty) return tex->id;
    bool fresh = false;
    if (!tex) {
        unsigned id = 0;
        glGenTextures(1, &id);
        auto t = std::make_shared<GLTexture>(id, token_);
        tex = t.get();
        page.gpu = t;
        glBindTexture(GL_TEXTURE_2D, id);
        // Cleared, so that nothing undefined sits between the pictures.
        std::vector<uint8_t> clear(static_cast<size_t>(TexturePage::SIZE) * TexturePage::SIZE * 4, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TexturePage::SIZE, TexturePage::SIZE, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, clear.data());
        tex->w = tex->h = TexturePage::SIZE;
        fresh = true;
    } else {
        glBindTexture(GL_TEXTURE_2D, tex->id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (auto& weak : page.members) {
        auto b = weak.lock();
        // A picture that left the page after changing its size stays in the list, so membership is
        // checked from the picture's side.
        if (!b || b->page.get() != &page || b->pixels.empty()) continue;
        // A new texture holds none of the pictures, whatever their versions say.
        if (!fresh && b->pageVersion == b->version) continue;
        // The picture with a border that repeats its edge pixels.
        const int w = b->width, h = b->height, bw = w + 2, bh = h + 2;
        borderScratch_.resize(static_cast<size_t>(bw) * bh * 4);
        for (int y = 0; y < bh; ++y) {
            // For h = 3 the five bordered rows read source rows 0, 0, 1, 2, 2. Within each row the
            // first and last pixels are doubled the same way, which fills the corners too.
            const int sy = std::clamp(y - 1, 0, h - 1);
            const uint8_t* src = b->pixels.data() + static_cast<size_t>(sy) * w * 4;
            uint8_t* dst = borderScratch_.data() + static_cast<size_t>(y) * bw * 4;
            std::copy_n(src, 4, dst);
            std::copy_n(src, static_cast<size_t>(w) * 4, dst + 4);
            std::copy_n(src + static_cast<size_t>(w - 1) * 4, 4, dst + static_cast<size_t>(bw - 1) * 4);
        }
        // pageX and pageY are the border's corner; the picture itself starts one texel further in,
        // where originX and originY point.
        glTexSubImage2D(GL_TEXTURE_2D, 0, b->pageX, b->pageY, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE,
                        borderScratch_.data());
        b->pageVersion = b->version;
    }
    page.dirty = false;
    return tex->id;
}

// The offscreen target for the index-th camera of the frame, its storage remade only when the size
// differs. The reference holds until a later call enlarges targets_.
GLRenderer::Target& GLRenderer::targetFor(size_t index, int w, int h) {
    if (targets_.size() <= index) targets_.resize(index + 1);
    Target& t = targets_[index];
    if (t.fbo && t.w == w && t.h == h) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.tex);
    }
    glBindTexture(GL_TEXTURE_2D, t.tex);
    // New storage has undefined contents; drawCamera clears the target before drawing into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        traceLimited("camera target incomplete");
    t.w = w;
    t.h = h;
    return t;
}

void GLRenderer::pushQuad(const DrawQuad& q) {
    for (int i = 0; i < 4; ++i) {
        // All four corners carry the same alpha, colour and sprite values. Alpha has its own
        // attribute, so the colour's fourth number stays 1 and opacity is not applied twice.
        const float v[FLOATS_PER_VERTEX] = {q.x[i],      q.y[i],      q.u[i],     q.v[i], q.a,
                                            q.r,         q.g,         q.b,        1.0f,   q.values[0],
                                            q.values[1], q.values[2], q.values[3]};
        vertices_.insert(vertices_.end(), v, v + FLOATS_PER_VERTEX);
    }
}

// Sends vertices_ and leaves vao_ bound for drawRange. vao_ is bound first because the index
// buffer binding belongs to it.
void GLRenderer::uploadVertices() {
    size_t quads = vertices_.size() / (4 * FLOATS_PER_VERTEX);
    glBindVertexArray(vao_);
    if (quads > indexQuads_) {
        // Indices depend only on a quad's number, so they are rebuilt only when more quads than
        // ever are needed, at least doubling each time.
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> idx(indexQuads_ * 6);
        for (size_t i = 0; i < indexQuads_; ++i) {
            uint32_t b = static_cast<uint32_t>(i * 4);
            // Two triangles sharing the diagonal from top-right to bottom-left. Quad 2 starts at
            // vertex 8 and gives 8, 9, 10 and 9, 11, 10.
            const uint32_t tri[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
            std::copy(tri, tri + 6, idx.begin() + static_cast<long>(i * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
}

void GLRenderer::drawRange(size_t firstQuad, size_t count) {
    // With a buffer bound, the last argument is a byte offset: quad 3 starts at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
    ++frameStats.drawCalls;
}

void GLRenderer::beginFrame(int windowW, int windowH, int gameW, int gameH) {
    frameStats = {};
    windowW_ = windowW;
    windowH_ = windowH;
    gameW_ = std::max(1, gameW);
    gameH_ = std::max(1, gameH);
    // The smaller ratio fits both sides. A 1280 x 720 game in a 1600 x 720 window gets scale 1 and
    // areaX_ = 160, leaving black bars left and right.
    scale_ = std::min(static_cast<double>(windowW_) / gameW_, static_cast<double>(windowH_) / gameH_);
    // A window without width or height would give 0, and the sizes derived from the scale would
    // collapse.
    if (!(scale_ > 0)) scale_ = 1;
    areaW_ = static_cast<int>(std::lround(gameW_ * scale_));
    areaH_ = static_cast<int>(std::lround(gameH_ * scale_));
    areaX_ = (windowW_ - areaW_) / 2;
    areaY_ = (windowH_ - areaH_) / 2;
    // Cameras take targets in drawing order, so the same camera order finds targets of the right
    // size again next frame.
    targetsUsed_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, windowW_, windowH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because colours arrive already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::drawCamera(const CameraView& view, const DrawList& list) {
    IRenderer::drawCamera(view, list);
    if (view.width <= 0 || view.height <= 0) return;
    // The target has window resolution while the projection below stays in camera pixels: at scale
    // 1.5 a 1280 x 720 camera is drawn into 1920 x 1080.
    int pw = std::max(1, static_cast<int>(std::lround(view.width * scale_)));
    int ph = std::max(1, static_cast<int>(std::lround(view.height * scale_)));
    Target& target = targetFor(targetsUsed_++, pw, ph);

    // 1. The camera's content into its target, over its background colour.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, pw, ph);
    float bg[4];
    premultiplied(view.bgColor, 1, bg);
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    // The list's quads go in first, so each batch's first index holds unchanged and the overlays
    // start at list.quads.size().
    vertices_.clear();
    for (auto& q : list.quads)
        pushQuad(q);
    size_t overlays = 0;
    auto overlay = [&](uint32_t argb, double alpha) {
        double a = alpha * ((argb >> 24) & 0xFF) / 255.0;
        if (a <= 0) return;
        pushQuad(rectQuad(0, 0, view.width, view.height, argb, a));
        ++overlays;
    };
    // The flash goes in before the fade, so the fade covers it; both then go out in one call.
    overlay(view.flashColor, view.flashAlpha);
    overlay(view.fadeColor, view.fadeAlpha);
    if (vertices_.empty()) {
        // Nothing but the background; still composite it.
    } else {
        uploadVertices();
        float proj[16];
        // Camera top lands at the target's last row, which the composite samples at v = 1.
        ortho(proj, view.width, view.height);
        // One draw per batch: the draw list already joined what may draw together, so the null renderer
        // counts the same calls.
        for (const DrawBatch& b : list.batches) {
            if (!b.bitmap) continue;
            Program& p = programFor(b.shader.get());
            const unsigned tex = b.page ? textureFor(*b.page) : textureFor(*b.bitmap);
            if (tex) {
                const int texW = b.page ? TexturePage::SIZE : b.bitmap->width;
                const int texH = b.page ? TexturePage::SIZE : b.bitmap->height;
                // After a fallback to the default program the shader's parameters are left out.
                // The size passed is that of the texture actually bound, the whole page for a
                // placed picture.
                useProgram(p, p.id == defaultProgram_->id ? nullptr : b.shader.get(), proj, texW, texH);
                glBindTexture(GL_TEXTURE_2D, tex);
                glBindSampler(0, samplers_[b.smooth ? 1 : 0]);
                drawRange(b.first, b.count);
            }
        }
        if (overlays) {
            useProgram(*defaultProgram_, nullptr, proj, 1, 1);
            glBindTexture(GL_TEXTURE_2D, textureFor(*white_));
            glBindSampler(0, samplers_[0]);
            drawRange(list.quads.size(), overlays);
        }
    }

    // 2. The target into the game area: placed, shaken, turned about its centre, tinted and faded.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom. In a window 721 high with an area of 600, areaY_ is
    // 60 and the scissor starts at 721 - 60 - 600 = 61.
    glScissor(areaX_, windowH_ - areaY_ - areaH_, areaW_, areaH_);
    DrawQuad q = rectQuad(0, 0, view.width, view.height, view.color, view.alpha);
    // Undoes the vertical flip from the first pass; with rectQuad's own v the camera would appear
    // upside down.
    const float vs[4] = {1, 1, 0, 0};
    double cx = view.width / 2.0, cy = view.height / 2.0;
    double rad = view.angle * M_PI / 180, c = std::cos(rad), s = std::sin(rad);
    for (int i = 0; i < 4; ++i) {
        double lx = q.x[i] - cx, ly = q.y[i] - cy;
        // With y pointing down, a positive angle turns clockwise: at 90 degrees a corner at (-640,
        // -360) from the centre moves to (360, -640).
        double gx = view.x + view.offsetX + cx + lx * c - ly * s;
        double gy = view.y + view.offsetY + cy + lx * s + ly * c;
        q.x[i] = static_cast<float>(areaX_ + gx * scale_);
        q.y[i] = static_cast<float>(areaY_ + gy * scale_);
        q.v[i] = vs[i];
    }
    vertices_.clear();
    pushQuad(q);
    uploadVertices();
    float proj[16];
    ortho(proj, windowW_, windowH_);
    useProgram(*defaultProgram_, nullptr, proj, pw, ph);
    glBindTexture(GL_TEXTURE_2D, target.tex);
    // Nearest sampling keeps pixels sharp but needs an unturned camera and a shake of whole window
    // pixels. At scale 1.5 an offset of 2 gives 3 and stays sharp; an offset of 1 gives 1.5 and is
    // smoothed.
    bool straight = view.angle == 0 &&
                    std::fabs(view.offsetX * scale_ - std::round(view.offsetX * scale_)) < 1e-6 &&
                    std::fabs(view.offsetY * scale_ - std::round(view.offsetY * scale_)) < 1e-6;
    glBindSampler(0, samplers_[straight && !view.smooth ? 0 : 1]);
    drawRange(0, 1);
    // The scissor also limits glClear, so left on it would cut the next camera's clear of its
    // target.
    glDisable(GL_SCISSOR_TEST);
}

bool GLRenderer::renderOverlay(const std::string& text, uint32_t rgb, int size) {
    // Into the same buffers each time: the counter changes often, and a change must not allocate.
    int w = 0, h = 0;
    if (overlayFont_.empty()) overlayFont_ = FontRegistry::defaultFont();
    // On failure the bitmap is left as it was, and drawOverlayText draws nothing.
    if (!textEngine().renderLine(overlayFont_, size, text, overlayCoverage_, w, h)) return false;
    if (!overlay_) overlay_ = std::make_shared<BitmapData>(0, 0);
    BitmapData& b = *overlay_;
    b.width = w;
    b.height = h;
    b.pixels.resize(static_cast<size_t>(w) * h * 4);
    // Premultiplied, as BitmapData keeps its pixels.
    const int straight[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                             static_cast<int>(rgb & 0xFF)};
    // One coverage value per pixel becomes its alpha and scales the colour; adding 127 rounds to
    // nearest, so 200 at coverage 131 gives 103 rather than 102.
    for (size_t i = 0; i < overlayCoverage_.size(); ++i) {
        int a = overlayCoverage_[i];
        for (int c = 0; c < 3; ++c)
            b.pixels[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>((straight[c] * a + 127) / 255);
        b.pixels[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    // The new version is what makes textureFor send the pixels again.
    ++b.version;
    return true;
}

void GLRenderer::drawOverlayText(const std::string& text, int x, int y, uint32_t rgb, int size) {
    if (text.empty()) return;
    // The same text as the last frame's (the usual case) needs no look-up at all.
    if (!(overlayShown_ && text == overlayText_ && rgb == overlayRgb_ && size == overlaySize_)) {
        overlayShown_ = renderOverlay(text, rgb, size);
        overlayText_ = text;
        overlayRgb_ = rgb;
        overlaySize_ = size;
    }
    if (!overlayShown_) return;
    auto& bmp = *overlay_;
    unsigned tex = textureFor(bmp);
    if (!tex) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    vertices_.clear();
    // White at full alpha, because the bitmap's pixels already carry the text colour.
    pushQuad(rectQuad(x, y, bmp.width, bmp.height, 0xFFFFFF, 1));
    uploadVertices();
    float proj[16];
    ortho(proj, windowW_, windowH_);
    useProgram(*defaultProgram_, nullptr, proj, bmp.width, bmp.height);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindSampler(0, samplers_[0]);
    drawRange(0, 1);
}

void GLRenderer::endFrame() {
    lastStats = frameStats;
    ++framesDrawn;
    // A bound sampler overrides a texture's own filtering, so unit 0 is left without one.
    glBindSampler(0, 0);
    if (!captureFrames || windowW_ <= 0 || windowH_ <= 0) return;
    lastW_ = windowW_;
    lastH_ = windowH_;
    std::vector<uint8_t> flipped(static_cast<size_t>(lastW_) * lastH_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer is undefined once presented, so this has to run before the window swaps.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, lastW_, lastH_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    lastFrame_.resize(flipped.size());
    for (int row = 0; row < lastH_; ++row)
        std::copy_n(flipped.data() + static_cast<size_t>(lastH_ - 1 - row) * lastW_ * 4,
                    static_cast<size_t>(lastW_) * 4,
                    lastFrame_.data() + static_cast<size_t>(row) * lastW_ * 4);
}

bool GLRenderer::screenshot(std::vector<uint8_t>& rgba, int& w, int& h) {
    // Empty until a frame has ended with captureFrames set. Later calls return the last captured
    // frame, even if newer ones were drawn without capturing.
    if (lastFrame_.empty()) return false;
    rgba = lastFrame_;
    w = lastW_;
    h = lastH_;
    // MORRIK_SHOT_DIR keeps every screenshot a test takes, so a person can look at them.
    if (const char* dir = std::getenv("MORRIK_SHOT_DIR"); dir && *dir) {
        static int n = 0;
        std::string path = std::string(dir) + "/shot-" + std::to_string(++n) + ".png";
        // The surface borrows rgba's memory, so it is freed before returning. A picture that
        // cannot be written is only traced; the caller still gets the pixels.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
        if (s) {
            if (IMG_SavePNG(s, path.c_str()) != 0) trace("cannot write ", path);
            SDL_FreeSurface(s);
        }
    }
    return true;
}
