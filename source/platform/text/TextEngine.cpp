#include "platform/text/TextEngine.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/assets/GameFiles.h"
#include "platform/util/Trace.h"

namespace {

const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The alpha of an ARGB surface as coverage; frees the surface.
bool takeCoverage(SDL_Surface* s, std::vector<uint8_t>& coverage, int& w, int& h) {
    if (!s) return false;
    // Blended text comes as ARGB8888 already; convert only what does not.
    SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (conv != s) SDL_FreeSurface(s);
    if (!conv) return false;
    w = conv->w;
    h = conv->h;
    coverage.resize(static_cast<size_t>(w) * h);
    SDL_LockSurface(conv);
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        uint8_t* out = coverage.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return true;
}

// dst[i] |= src[i], eight at a time.
void orBytes(uint8_t* dst, const uint8_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, dst + i, 8);
        std::memcpy(&b, src + i, 8);
        a |= b;
        std::memcpy(dst + i, &a, 8);
    }
    for (; i < n; ++i)
        dst[i] |= src[i];
}

// Latin text, which SDL_ttf's shaping lays out one glyph after another. Marks, joining scripts, the soft
// hyphen and controls are left to SDL_ttf.
bool composable(uint32_t cp) {
    return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp < 0x250 && cp != 0xAD);
}

// The code point at s[i] if it is composable, moving i past it.
bool nextComposable(const std::string& s, size_t& i, uint32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        cp = b;
        ++i;
    } else {
        // Everything composable above ASCII is two bytes long.
        if (b < 0xC2 || b > 0xDF || i + 1 >= s.size()) return false;
        auto c = static_cast<unsigned char>(s[i + 1]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (static_cast<uint32_t>(b & 0x1F) << 6) | (c & 0x3F);
        i += 2;
    }
    return composable(cp);
}

// Pairs that fonts commonly kern, figures, punctuation and accented letters: a font whose SDL_ttf line of
// this differs from one made of its glyphs (it kerns, or its advances are fractional) keeps whole lines.
const char* const PROBE =
    "AVAWAYAT To Ty Yo LT LV LW LY P. F, r. y. \"A 'A Wa We Va Vo Ye Ya Te Tr Ta Kv Ky "
    "fi ffl The quick brown fox jumps over the lazy dog. 0123456789 1/4 !#$%&()*+-:;<=>?@"
    "[\\]^_`{|}~ \xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C \xC3\xA0\xC3\xA9\xC3\xAE"
    "\xC3\xB5\xC3\xBC\xC3\xA7\xC3\xB1\xC3\x9F";

class TtfEngine : public TtfTextEngine {
public:
    explicit TtfEngine(bool glyphs) : glyphs_(glyphs) {}
    ~TtfEngine() override {
        for (auto& [file, sizes] : faces_)
            for (auto& [size, f] : sizes)
                if (f->font) TTF_CloseFont(f->font);
        if (initialised_) TTF_Quit();
    }

    int lineWidth(const std::string& file, int size, const std::string& line) override {
        Face& f = face(file, size);
        if (!f.font || line.empty()) return 0;
        if (f.composes && place(f, line)) return placedW_;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.font, line.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    bool drawsFromGlyphs(const std::string& file, int size) override { return face(file, size).composes; }

    int lineHeight(const std::string& file, int size) override {
        Face& f = face(file, size);
        return f.font ? TTF_FontLineSkip(f.font) : size;
    }

    bool renderLine(const std::string& file, int size, const std::string& line,
                    std::vector<uint8_t>& coverage, int& w, int& h) override {
        Face& f = face(file, size);
        if (!f.font || line.empty()) return false;
        if (f.composes && place(f, line)) {
            compose(coverage, w, h);
            return true;
        }
        return takeCoverage(TTF_RenderUTF8_Blended(f.font, line.c_str(), SDL_Color{255, 255, 255, 255}),
                            coverage, w, h);
    }

private:
    struct Glyph {
        bool loaded = false, usable = false;
        int advance = 0;
        int left = 0; // from the pen to the image's first column: 0, or the glyph's overhang to the left
        int base = 0; // rows from the image's top to the baseline
        int w = 0, h = 0;
        int rowFrom = 0, rowTo = 0; // the rows with any coverage
        std::vector<uint8_t> coverage;
    };
    struct Face {
        TTF_Font* font = nullptr;
        bool composes = false;
        Glyph ascii[128];
        std::unordered_map<uint32_t, Glyph> others;
    };
    struct Placed {
        const Glyph* glyph;
        int x;
    };

    Face& face(const std::string& file, int size) {
        if (size <= 0) size = 1;
        // Found without copying the path: texts measure and draw every time they change.
        auto byFile = faces_.find(file);
        if (byFile != faces_.end())
            if (auto it = byFile->second.find(size); it != byFile->second.end()) return *it->second;
        auto& slot = faces_[file][size];
        slot = std::make_unique<Face>();
        Face& f = *slot;
        if (!initialised_) {
            // Counted by SDL_ttf: each engine pairs its own init with its quit.
            if (TTF_Init() != 0) {
                traceLimited("no font engine: ", TTF_GetError());
                return f;
            }
            initialised_ = true;
        }
        f.font = TTF_OpenFont(file.c_str(), size);
        if (!f.font) {
            traceLimited("could not open the font ", file, ": ", TTF_GetError());
            return f;
        }
        if (glyphs_) f.composes = composesLikeLines(f);
        return f;
    }

    bool composesLikeLines(Face& f) {
        std::string probe = PROBE;
        std::vector<uint8_t> whole, made;
        int w = 0, h = 0, mw = 0, mh = 0;
        if (!takeCoverage(TTF_RenderUTF8_Blended(f.font, probe.c_str(), SDL_Color{255, 255, 255, 255}), whole,
                          w, h) ||
            !place(f, probe))
            return false;
        compose(made, mw, mh);
        return mw == w && mh == h && made == whole;
    }

    const Glyph* glyph(Face& f, uint32_t cp) {
        Glyph& g = cp < 128 ? f.ascii[cp] : f.others[cp];
        if (!g.loaded) {
            g.loaded = true;
            int minx = 0, maxx = 0, miny = 0, maxy = 0;
            g.usable = TTF_GlyphIsProvided32(f.font, cp) &&
                       TTF_GlyphMetrics32(f.font, cp, &minx, &maxx, &miny, &maxy, &g.advance) == 0 &&
                       takeCoverage(TTF_RenderGlyph32_Blended(f.font, cp, SDL_Color{255, 255, 255, 255}),
                                    g.coverage, g.w, g.h);
            // SDL_ttf starts a glyph's image at the pen or where the glyph reaches left of it, and puts
            // the baseline at the font's ascent or lower for a glyph that rises above it.
            g.left = std::min(0, minx);
            g.base = std::max(TTF_FontAscent(f.font), maxy);
            auto blank = [&g](int y) {
                const uint8_t* row = g.coverage.data() + static_cast<size_t>(y) * g.w;
                return std::all_of(row, row + g.w, [](uint8_t v) { return v == 0; });
            };
            g.rowFrom = 0;
            g.rowTo = g.usable ? g.h : 0;
            while (g.rowFrom < g.rowTo && blank(g.rowFrom))
                ++g.rowFrom;
            while (g.rowTo > g.rowFrom && blank(g.rowTo - 1))
                --g.rowTo;
        }
        return g.usable ? &g : nullptr;
    }

    // Lays the line out from its glyphs into placed_; false if any code point is left to SDL_ttf.
    bool place(Face& f, const std::string& line) {
        placed_.clear();
        int pen = 0, lo = 0, right = 0;
        placedBase_ = 0;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = 0;
            if (!nextComposable(line, i, cp)) return false;
            const Glyph* g = glyph(f, cp);
            if (!g) return false;
            int x = pen + g->left;
            placed_.push_back({g, x});
            lo = std::min(lo, x);
            right = std::max(right, x + g->w);
            placedBase_ = std::max(placedBase_, g->base);
            pen += g->advance;
        }
        placedW_ = right - lo;
        placedH_ = 0;
        for (auto& p : placed_) {
            p.x -= lo;
            placedH_ = std::max(placedH_, placedBase_ - p.glyph->base + p.glyph->h);
        }
        return true;
    }

    // The placed glyphs as one line, their coverage joined as SDL_ttf joins it (bitwise or).
    void compose(std::vector<uint8_t>& coverage, int& w, int& h) const {
        w = placedW_;
        h = placedH_;
        coverage.assign(static_cast<size_t>(w) * h, 0);
        for (const Placed& p : placed_) {
            const Glyph& g = *p.glyph;
            int top = placedBase_ - g.base;
            for (int y = g.rowFrom; y < g.rowTo; ++y)
                orBytes(coverage.data() + static_cast<size_t>(top + y) * w + p.x,
                        g.coverage.data() + static_cast<size_t>(y) * g.w, g.w);
        }
    }

    bool glyphs_;
    std::map<std::string, std::map<int, std::unique_ptr<Face>>, std::less<>> faces_;
    bool initialised_ = false;
    std::vector<Placed> placed_;
    int placedW_ = 0, placedH_ = 0, placedBase_ = 0;
};

std::unique_ptr<ITextEngine>& engineSlot() {
    static std::unique_ptr<ITextEngine> engine;
    return engine;
}

} // namespace

ITextEngine& textEngine() {
    auto& e = engineSlot();
    if (!e) e = makeTtfEngine();
    return *e;
}

std::unique_ptr<TtfTextEngine> makeTtfEngine(bool glyphs) {
    return std::make_unique<TtfEngine>(glyphs);
}

void setTextEngine(std::unique_ptr<ITextEngine> engine) {
    engineSlot() = std::move(engine);
}

std::map<std::string, std::string>& FontRegistry::families() {
    static std::map<std::string, std::string> f = {
        {"VCR OSD Mono", "assets/fonts/vcr.ttf"},
        {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf"},
    };
    return f;
}

std::set<std::string>& FontRegistry::reported() {
    static std::set<std::string> r;
    return r;
}

void FontRegistry::registerFont(const std::string& name, const std::string& file) {
    families()[name] = file;
}

std::string FontRegistry::defaultFont() {
    if (isFile("assets/fonts/default.ttf")) return "assets/fonts/default.ttf";
    if (reported().insert("(default)").second) trace("no assets/fonts/default.ttf; using ", SYSTEM_FONT);
    return SYSTEM_FONT;
}

std::string FontRegistry::resolve(const std::string& name) {
    if (name.empty()) return defaultFont();
    std::string file = name;
    if (auto it = families().find(name); it != families().end()) file = it->second;
    auto found = GameFiles::find(file);
    if (found) return found.path;
    if (reported().insert(name).second) {
        if (found.found == GameFiles::Found::Refused)
            GameFiles::traceRefused("font", name);
        else
            trace("font not found: ", name, "; using the default font");
    }
    return defaultFont();
}

void FontRegistry::reset() {
    families() = {{"VCR OSD Mono", "assets/fonts/vcr.ttf"},
                  {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf"}};
    reported().clear();
}
