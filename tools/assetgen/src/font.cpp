/*
 * Renders text into a Canvas from TrueType glyphs and makes copies of a font with new line
 * metrics. A Font holds the file's bytes together with the stb_truetype state parsed from them,
 * and turns a pixel size into a scale on each call, so one Font serves any size. The centring,
 * fitting and canvas-making helpers rest on measure and draw, which have to move the pen in the
 * same way. loadFonts must run before the fonts behind fonts() are used.
 */
#include "font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace ag {

// Metrics are kept in unscaled font units, with descent negative below the baseline as
// stb_truetype reports it.
struct Font::Impl {
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open font " + path);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stbtt_fontinfo keeps a pointer into data_ rather than a copy, so data_ must not be changed
    // or reallocated after this call.
    if (!stbtt_InitFont(&impl_->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        throw std::runtime_error("cannot parse font " + path);
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// The lead byte gives the sequence length and the top bits, and each following byte adds six more:
// C3 A9 becomes (3 << 6) | 0x29 = 0xE9. A sequence cut short by the end of the string yields the
// bits gathered so far.
std::vector<char32_t> utf8Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp = c;
        int n = 1;
        if (c >= 0xF0) {
            cp = c & 7;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 15;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 31;
            n = 2;
        }
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (s[i + k] & 63);
        out.push_back(cp);
        i += n;
    }
    return out;
}

static float scaleFor(const stbtt_fontinfo* info, float size) {
    return stbtt_ScaleForPixelHeight(info, size);
}

float Font::ascent(float size) const {
    return impl_->ascent * scaleFor(&impl_->info, size);
}
float Font::descent(float size) const {
    return -impl_->descent * scaleFor(&impl_->info, size);
}

// Leaves out kerning and TextStyle::spacing, which measure and draw add themselves.
float Font::advance(char32_t cp, float size) const {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    return adv * scaleFor(&impl_->info, size);
}

float Font::measure(const std::string& text, const TextStyle& st) const {
    float s = scaleFor(&impl_->info, st.size);
    auto cps = utf8Decode(text);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&impl_->info, int(cps[i]), &adv, &lsb);
        w += adv * s + st.spacing;
        if (i + 1 < cps.size())
            w += stbtt_GetCodepointKernAdvance(&impl_->info, int(cps[i]), int(cps[i + 1])) * s;
    }
    // Spacing belongs between characters, so the one added after the last is taken off: three
    // characters with spacing 2 gain 4 pixels, not 6. Empty text measures 0.
    if (!cps.empty()) w -= st.spacing;
    return w;
}

void Font::draw(Canvas& c, const std::string& text, float x, float baseY, const TextStyle& st) const {
    float s = scaleFor(&impl_->info, st.size);
    auto cps = utf8Decode(text);
    float pen = x;
    // The padding has to hold the whole outline and its soft edge. With outlineWidth 2, pad is 5
    // and distScale 25.6, so the byte value falls from 128 on the glyph's edge to 0 five pixels
    // outside, while the outline fades out at 2.5.
    const int pad = int(std::ceil(st.outlineWidth)) + 3;
    const float distScale = 128.0f / pad; // SDF units per pixel
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&impl_->info, int(cps[i]), &adv, &lsb);
        // Sub-pixel placement: render at the integer pen and shift the sample point.
        int gw = 0, gh = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&impl_->info, s, int(cps[i]), pad, 128, distScale, &gw, &gh, &xoff, &yoff);
        // Glyphs with no shape, such as the space, give a null field; the pen still moves on
        // below.
        if (sdf) {
            int ox = int(std::floor(pen)) + xoff, oy = int(std::floor(baseY)) + yoff;
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    float d = (sdf[gy * gw + gx] - 128.0f) / distScale; // pixels, positive inside
                    float fillCov = std::clamp(d + 0.5f, 0.0f, 1.0f);
                    if (st.outlineWidth > 0 && st.outline.a > 0) {
                        float outCov = std::clamp(d + st.outlineWidth + 0.5f, 0.0f, 1.0f);
                        if (outCov > 0) {
                            // Outline and fill go down in one blend, the colour sliding from one
                            // to the other across the glyph's edge. Two separate blends would let
                            // the background show through along that edge.
                            Color col = mix(st.outline, st.fill, fillCov);
                            c.blend(ox + gx, oy + gy, col, outCov);
                        }
                    } else if (fillCov > 0) {
                        c.blend(ox + gx, oy + gy, st.fill, fillCov);
                    }
                }
            stbtt_FreeSDF(sdf, nullptr);
        }
        pen += adv * s + st.spacing;
        if (i + 1 < cps.size())
            pen += stbtt_GetCodepointKernAdvance(&impl_->info, int(cps[i]), int(cps[i + 1])) * s;
    }
}

void Font::drawCentered(Canvas& c, const std::string& text, float cx, float cy, const TextStyle& st) const {
    float w = measure(text, st);
    // Centre on the cap height (about 0.73 of the ascent for DejaVu).
    float capH = ascent(st.size) * 0.73f;
    // The baseline lies half a cap height below cy: with capH 20 and cy 50 it is at 60, and the
    // capitals reach up to 40.
    draw(c, text, cx - w / 2, cy + capH / 2, st);
}

TextStyle Font::fit(const std::string& text, TextStyle st, float maxWidth) const {
    // The size falls in steps of 5% and the loop ends once it is 6 or less, so very long text can
    // still be wider than maxWidth. Outline width and spacing keep their pixel values.
    while (st.size > 6 && measure(text, st) + 2 * st.outlineWidth > maxWidth)
        st.size *= 0.95f;
    return st;
}

Canvas renderText(const Font& f, const std::string& text, const TextStyle& st, int pad) {
    float w = f.measure(text, st) + 2 * st.outlineWidth + 2 * pad;
    float asc = f.ascent(st.size), desc = f.descent(st.size);
    Canvas c(int(std::ceil(w)), int(std::ceil(asc + desc + 2 * st.outlineWidth + 2 * pad)));
    f.draw(c, text, pad + st.outlineWidth, pad + st.outlineWidth + asc, st);
    return c;
}

Canvas renderTextBox(const Font& f, const std::string& text, TextStyle st, int w, int h) {
    // Leaves 4 pixels free on each side; the loop below does the same for the height, using the
    // cap height that drawCentered centres on.
    st = f.fit(text, st, w - 8.0f);
    while (st.size > 6 && f.ascent(st.size) * 0.73f + 2 * st.outlineWidth > h - 8)
        st.size *= 0.95f;
    Canvas c(w, h);
    f.drawCentered(c, text, w / 2.0f, h / 2.0f, st);
    return c;
}

// The three pointers stay null until loadFonts fills them.
static Fonts g_fonts;

const Fonts& fonts() {
    return g_fonts;
}

namespace {

uint32_t be32(const std::vector<uint8_t>& d, size_t o) {
    return uint32_t(d[o]) << 24 | uint32_t(d[o + 1]) << 16 | uint32_t(d[o + 2]) << 8 | d[o + 3];
}
void put16(std::vector<uint8_t>& d, size_t o, int v) {
    d[o] = uint8_t((v >> 8) & 0xFF);
    d[o + 1] = uint8_t(v & 0xFF);
}
void put32(std::vector<uint8_t>& d, size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[o + i] = uint8_t(v >> (24 - 8 * i));
}
// Adds up big-endian 32-bit words, wrapping on overflow. The length is rounded up to whole words,
// so 5 bytes are summed as 8, and positions past the end of the data count as zero.
uint32_t tableSum(const std::vector<uint8_t>& d, size_t off, size_t len) {
    uint32_t sum = 0;
    for (size_t i = 0; i < (len + 3) / 4 * 4; i += 4)
        for (int k = 0; k < 4; ++k)
            sum += uint32_t(off + i + k < d.size() ? d[off + i + k] : 0) << (24 - 8 * k);
    return sum;
}

} // namespace

std::vector<uint8_t> withLineHeight(const Font& font, float lineEm) {
    std::vector<uint8_t> d(font.bytes().begin(), font.bytes().end());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font.bytes().data(), 0))
        throw std::runtime_error("cannot parse " + font.path());
    // Starting from 0 keeps the baseline inside the measured range.
    int top = 0, bottom = 0;
    for (int cp = 0x21; cp < 0x7F; ++cp) {
        int x0, y0, x1, y1;
        if (stbtt_GetCodepointBox(&info, cp, &x0, &y0, &x1, &y1)) {
            top = std::max(top, y1);
            bottom = std::min(bottom, y0);
        }
    }
    // Glyph coordinates stay as they are and only the em changes. With top 1500, bottom -500 and
    // lineEm 1.25 the em becomes 1600 units, and the 2000-unit line is 1.25 em.
    const int upm = int(std::ceil((top - bottom) / lineEm));
    // Zero means not found; no table can start there, since the file's header does.
    size_t head = 0, hhea = 0, os2 = 0;
    const size_t tables = size_t(d[4]) << 8 | d[5];
    for (size_t i = 0; i < tables; ++i) {
        size_t rec = 12 + 16 * i;
        std::string tag(d.begin() + long(rec), d.begin() + long(rec) + 4);
        size_t off = be32(d, rec + 8);
        if (tag == "head") head = off;
        if (tag == "hhea") hhea = off;
        if (tag == "OS/2") os2 = off;
    }
    if (!head || !hhea || !os2) throw std::runtime_error(font.path() + " lacks head, hhea or OS/2");
    put16(d, head + 18, upm);
    // The hhea, typographic and Windows metrics all get the same values, because programs differ
    // in which set they read. The Windows descent is stored as a positive number, hence the minus
    // sign.
    put16(d, hhea + 4, top);
    put16(d, hhea + 6, bottom);
    put16(d, hhea + 8, 0);
    put16(d, os2 + 68, top);
    put16(d, os2 + 70, bottom);
    put16(d, os2 + 72, 0);
    put16(d, os2 + 74, top);
    put16(d, os2 + 76, -bottom);
    // Checksums: every table's own, then the whole file's adjustment in head.
    put32(d, head + 8, 0);
    for (size_t i = 0; i < tables; ++i) {
        size_t rec = 12 + 16 * i;
        put32(d, rec + 4, tableSum(d, be32(d, rec + 8), be32(d, rec + 12)));
    }
    // This must come last: the sum covers the table checksums just written and needs the
    // adjustment field still at zero.
    put32(d, head + 8, 0xB1B0AFBAu - tableSum(d, 0, d.size()));
    return d;
}

// A second call destroys the earlier Font objects, so references to them must not be kept across
// it. A file that can't be opened or parsed throws from the Font constructor.
void loadFonts(const std::string& dir) {
    g_fonts.sans = std::make_unique<Font>(dir + "/DejaVuSans.ttf");
    g_fonts.bold = std::make_unique<Font>(dir + "/DejaVuSans-Bold.ttf");
    g_fonts.mono = std::make_unique<Font>(dir + "/DejaVuSansMono-Bold.ttf");
}

} // namespace ag
