#include "platform/text/FlxText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/text/TextEngine.h"
#include "platform/util/StringTools.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else if (c == '\t') {
            out.back() += "    ";
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Greedy word wrap; a word wider than the field is cut between code points.
void wrapLine(const std::string& line, const std::string& file, int size, int avail,
              std::vector<std::string>& out) {
    auto& e = textEngine();
    if (avail <= 0 || e.lineWidth(file, size, line) <= avail) {
        out.push_back(line);
        return;
    }
    std::string cur;
    auto flush = [&] {
        out.push_back(cur);
        cur.clear();
    };
    size_t i = 0;
    while (i < line.size()) {
        size_t sp = line.find(' ', i);
        std::string word = line.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string candidate = cur.empty() ? word : cur + " " + word;
        if (e.lineWidth(file, size, candidate) <= avail) {
            cur = candidate;
        } else {
            if (!cur.empty()) flush();
            if (e.lineWidth(file, size, word) <= avail) {
                cur = word;
            } else {
                for (auto& cp : StringTools::split(word, "")) {
                    if (!cur.empty() && e.lineWidth(file, size, cur + cp) > avail) flush();
                    cur += cp;
                }
            }
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
    }
    out.push_back(cur);
}

// Blends coverage placed at (ox, oy) into the columns [clipX0, clipX1) of dst. With alphaScale 1 the
// exact rational result never sits on a rounding tie, so integer arithmetic gives the very bytes the
// floating-point form does.
void blendCoverage(BitmapData& dst, const std::vector<uint8_t>& cov, int cw, int rowFrom, int rowTo, int ox,
                   int oy, uint32_t rgb, double alphaScale, int clipX0, int clipX1) {
    const int c[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF)};
    int x0 = std::max({0, ox, clipX0}), x1 = std::min({dst.width, ox + cw, clipX1});
    if (x0 >= x1) return;
    // Pixels are R, G, B, A in memory: the even lanes of a word hold R and B, the odd ones G and A.
    constexpr uint32_t LANES = 0x00FF00FFu;
    const uint32_t evenColour = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[2]) << 16);
    const uint32_t oddColour = static_cast<uint32_t>(c[1]) | (255u << 16);
    for (int y = rowFrom; y < rowTo; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* src = cov.data() + static_cast<size_t>(y) * cw - ox;
        uint8_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width * 4];
        for (int dx = x0; dx < x1; ++dx) {
            int k = src[dx];
            if (k == 0) continue;
            uint8_t* p = row + static_cast<size_t>(dx) * 4;
            if (alphaScale == 1) {
                // Two channels per 32-bit word, 16 bits each: c×k + p×(255−k) fits a lane, and
                // (x + (x >> 8)) >> 8 with x = t + 128 rounds t / 255 exactly (it never sits on a tie).
                uint32_t px;
                std::memcpy(&px, p, 4);
                const uint32_t keep = static_cast<uint32_t>(255 - k), take = static_cast<uint32_t>(k);
                uint32_t even = (px & LANES) * keep + evenColour * take + 0x00800080u;
                uint32_t odd = ((px >> 8) & LANES) * keep + oddColour * take + 0x00800080u;
                even = ((even + ((even >> 8) & LANES)) >> 8) & LANES;
                odd = ((odd + ((odd >> 8) & LANES)) >> 8) & LANES;
                px = even | (odd << 8);
                std::memcpy(p, &px, 4);
                continue;
            }
            double a = k / 255.0 * alphaScale;
            if (a <= 0) continue;
            double keep = 1 - a;
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::lround(c[i] * a + p[i] * keep));
            p[3] = static_cast<uint8_t>(std::lround(255 * a + p[3] * keep));
        }
    }
}

} // namespace

FlxText::FlxText(double x_, double y_, double fw, const std::string& t, int s, bool) : FlxSprite(x_, y_) {
    text = t;
    size = s;
    fieldWidth = fw;
    autoSize = fw <= 0;
    updateText();
}

std::string FlxText::resolveFont(const std::string& f) {
    return FontRegistry::resolve(f);
}

TextLayout FlxText::layoutText(const std::string& t, const std::string& file, int s, double fw, bool wrap) {
    TextLayout l;
    layoutInto(l, t, file, s, fw, wrap);
    return l;
}

void FlxText::layoutInto(TextLayout& l, const std::string& t, const std::string& file, int s, double fw,
                         bool wrap) {
    auto& e = textEngine();
    int avail = fw > 0 ? std::max(0, static_cast<int>(fw) - 2 * GUTTER) : 0;
    if (fw > 0 && wrap) {
        l.lines.clear();
        for (auto& line : splitLines(t))
            wrapLine(line, file, s, avail, l.lines);
    } else {
        // Written over the strings already there, so a read-out that changes every frame reuses their
        // storage.
        size_t n = 0;
        auto next = [&]() -> std::string& {
            if (n == l.lines.size()) l.lines.emplace_back();
            std::string& line = l.lines[n++];
            line.clear();
            return line;
        };
        std::string* cur = &next();
        for (size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
                cur = &next();
            } else if (c == '\t') {
                *cur += "    ";
            } else {
                *cur += c;
            }
        }
        l.lines.resize(n);
    }
    l.lineHeight = e.lineHeight(file, s);
    int widest = 0;
    l.lineWidths.clear();
    for (auto& line : l.lines) {
        l.lineWidths.push_back(e.lineWidth(file, s, line));
        widest = std::max(widest, l.lineWidths.back());
    }
    l.width = fw > 0 ? static_cast<int>(fw) : widest + 2 * GUTTER;
    l.height = static_cast<int>(l.lines.size()) * l.lineHeight + 2 * GUTTER;
}

void FlxText::updateText() {
    // Field by field against what was applied, so an unchanged text costs no copy.
    Applied& was = applied_;
    bool layoutChanged = !laidOut_ || text != was.text || font != was.font || size != was.size ||
                         fieldWidth != was.fieldWidth || wordWrap != was.wordWrap;
    bool lookChanged = alignment != was.alignment || color != was.color || borderColor != was.borderColor ||
                       borderStyle != was.borderStyle || borderSize != was.borderSize ||
                       borderQuality != was.borderQuality;
    if (!layoutChanged && !lookChanged) return;
    bool fontChanged = font != was.font;
    was.text = text, was.font = font, was.alignment = alignment;
    was.size = size, was.fieldWidth = fieldWidth, was.wordWrap = wordWrap;
    was.color = color, was.borderColor = borderColor, was.borderStyle = borderStyle;
    was.borderSize = borderSize, was.borderQuality = borderQuality;
    laidOut_ = true;
    pixelsDirty_ = true;
    if (!layoutChanged) return;
    // Found again only when the font changes (finding looks at the disk); the pixels are drawn in the font
    // the layout measured.
    if (layoutFile_.empty() || fontChanged) layoutFile_ = fontFile();
    layoutInto(layout_, text, layoutFile_, size, fieldWidth, wordWrap);
    if (!graphic || graphic->width != layout_.width || graphic->height != layout_.height) {
        // A new size: a new graphic, and the hitbox and origin follow it, as with any new frames.
        auto g = std::make_shared<FlxGraphic>("text", std::make_shared<BitmapData>(1, 1), layout_.width,
                                              layout_.height);
        g->unique = true;
        setFrames(g->imageFrame());
    }
}

FlxText& FlxText::setFormat(const std::string& f, int s, uint32_t c, const std::string& a,
                            FlxTextBorderStyle bs, uint32_t bc, bool) {
    font = f;
    size = s;
    color = c;
    if (!a.empty()) alignment = a;
    borderStyle = bs;
    borderColor = bc;
    updateText();
    return *this;
}

FlxText& FlxText::setBorderStyle(FlxTextBorderStyle style, uint32_t c, double s, double q) {
    borderStyle = style;
    borderColor = c;
    borderSize = s;
    borderQuality = q;
    updateText();
    return *this;
}

FlxText& FlxText::setText(const std::string& t) {
    text = t;
    updateText();
    return *this;
}

void FlxText::setSize(int s) {
    size = s;
    updateText();
}

void FlxText::setFont(const std::string& f) {
    font = f;
    updateText();
}

void FlxText::setFieldWidth(double w) {
    fieldWidth = w;
    autoSize = w <= 0;
    updateText();
}

void FlxText::setAlignment(const std::string& a) {
    alignment = a;
    updateText();
}

void FlxText::setBorderSize(double s) {
    borderSize = std::isnan(s) ? 0 : std::clamp(s, 0.0, MAX_BORDER_SIZE);
    updateText();
}

void FlxText::setColor(uint32_t c) {
    color = c;
    updateText();
}

void FlxText::update(double elapsed) {
    updateText();
    FlxSprite::update(elapsed);
}

void FlxText::prepareDraw() {
    updateText();
    // Pixels are only needed by a renderer that draws.
    if (!pixelsDirty_ || Application::current().window().renderer().isNull()) return;
    renderPixels();
}

void FlxText::renderPixels() {
    pixelsDirty_ = false;
    if (!graphic) return;
    int bw = std::max(1, layout_.width), bh = std::max(1, layout_.height);
    const std::string& file = layoutFile_;
    auto& e = textEngine();
    int avail = layout_.width - 2 * GUTTER;
    std::vector<std::pair<int, int>> offsets;
    int r = std::max(1, static_cast<int>(std::lround(borderSize)));
    switch (borderStyle) {
    case FlxTextBorderStyle::NONE:
        break;
    case FlxTextBorderStyle::SHADOW:
        offsets = {{r, r}};
        break;
    case FlxTextBorderStyle::OUTLINE:
        for (int d = 1; d <= r; ++d)
            offsets.insert(offsets.end(),
                           {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}});
        break;
    case FlxTextBorderStyle::OUTLINE_FAST:
        offsets = {{-r, -r}, {r, -r}, {-r, r}, {r, r}};
        break;
    }
    double borderAlpha = ((borderColor >> 24) & 0xFF) / 255.0;

    // The previous frame's buffers are reused for the new lines.
    std::vector<RenderedLine> lines = std::move(spare_);
    lines.resize(layout_.lines.size());
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        RenderedLine& l = lines[i];
        if (!e.renderLine(file, size, layout_.lines[i], l.coverage, l.w, l.h)) {
            l.w = l.h = 0;
            l.coverage.clear();
        }
        // Blank rows above and below the glyphs are never blended.
        auto blank = [&l](int y) {
            const uint8_t* row = l.coverage.data() + static_cast<size_t>(y) * l.w;
            return std::all_of(row, row + l.w, [](uint8_t v) { return v == 0; });
        };
        l.rowFrom = 0;
        l.rowTo = l.h;
        while (l.rowFrom < l.rowTo && blank(l.rowFrom))
            ++l.rowFrom;
        while (l.rowTo > l.rowFrom && blank(l.rowTo - 1))
            --l.rowTo;
        int lw = layout_.lineWidths[i];
        l.x = GUTTER;
        if (alignment == FlxTextAlign::CENTER)
            l.x += (avail - lw) / 2;
        else if (alignment == FlxTextAlign::RIGHT)
            l.x += avail - lw;
        l.y = GUTTER + static_cast<int>(i) * layout_.lineHeight;
    }

    // The columns to make again: all of them, unless only coverage changed within lines that kept their
    // place and size, in the same look on the same bitmap. Then only the columns whose coverage changed,
    // widened by the border's reach (r pixels, or the shadow's offset), in runs.
    bool same = pixels_ && graphic->bitmap == pixels_ && pixels_->width == bw && pixels_->height == bh &&
                rendered_.size() == lines.size() && renderedFile_ == file && renderedSize_ == size &&
                renderedAlignment_ == alignment && renderedColor_ == color &&
                renderedBorderColor_ == borderColor && renderedBorderStyle_ == borderStyle &&
                renderedBorderSize_ == borderSize;
    for (size_t i = 0; same && i < lines.size(); ++i) {
        const RenderedLine &was = rendered_[i], &now = lines[i];
        same = was.x == now.x && was.y == now.y && was.w == now.w && was.h == now.h;
    }
    dirty_.assign(static_cast<size_t>(bw), same ? 0 : 1);
    std::vector<char>& dirty = dirty_;
    if (same) {
        int reach = offsets.empty() ? 0 : r;
        for (size_t i = 0; i < lines.size(); ++i) {
            const RenderedLine &was = rendered_[i], &now = lines[i];
            // Which columns differ in any row, gathered branch-free first.
            differs_.assign(static_cast<size_t>(now.w), 0);
            uint8_t* d = differs_.data();
            for (int y = 0; y < now.h; ++y) {
                const uint8_t* a = was.coverage.data() + static_cast<size_t>(y) * now.w;
                const uint8_t* b = now.coverage.data() + static_cast<size_t>(y) * now.w;
                int x = 0;
                for (; x + 8 <= now.w; x += 8) {
                    uint64_t da, va, vb;
                    std::memcpy(&da, d + x, 8);
                    std::memcpy(&va, a + x, 8);
                    std::memcpy(&vb, b + x, 8);
                    da |= va ^ vb;
                    std::memcpy(d + x, &da, 8);
                }
                for (; x < now.w; ++x)
                    d[x] |= a[x] ^ b[x];
            }
            for (int x = 0; x < now.w; ++x)
                if (d[x])
                    for (int c = std::max(0, now.x + x - reach); c <= std::min(bw - 1, now.x + x + reach);
                         ++c)
                        dirty[static_cast<size_t>(c)] = 1;
        }
    } else {
        pixels_ = std::make_shared<BitmapData>(bw, bh);
        graphic->bitmap = pixels_;
    }
    BitmapData& bmp = *pixels_;
    bool changed = false;
    // A renderer that has not taken the last change yet must send everything.
    bool partial = same && bmp.gpuVersion == bmp.version;
    bmp.changedColumns.clear();
    for (int x0 = 0; x0 < bw;) {
        if (!dirty[static_cast<size_t>(x0)]) {
            ++x0;
            continue;
        }
        int x1 = x0;
        while (x1 < bw && dirty[static_cast<size_t>(x1)])
            ++x1;
        changed = true;
        if (partial) bmp.changedColumns.emplace_back(x0, x1);
        for (int y = 0; y < bh; ++y)
            std::fill(bmp.pixels.begin() + (static_cast<long>(y) * bw + x0) * 4,
                      bmp.pixels.begin() + (static_cast<long>(y) * bw + x1) * 4, 0);
        for (const RenderedLine& l : lines) {
            if (l.w <= 0) continue;
            if (borderAlpha > 0)
                for (auto [dx, dy] : offsets)
                    blendCoverage(bmp, l.coverage, l.w, l.rowFrom, l.rowTo, l.x + dx, l.y + dy, borderColor,
                                  borderAlpha, x0, x1);
            blendCoverage(bmp, l.coverage, l.w, l.rowFrom, l.rowTo, l.x, l.y, color, 1, x0, x1);
        }
        x0 = x1;
    }
    if (!changed) {
        // Nothing moved: the pixels stand.
        spare_ = std::move(rendered_);
        rendered_ = std::move(lines);
        return;
    }
    // Many runs go as one span: each is a call to the renderer.
    if (bmp.changedColumns.size() > 4)
        bmp.changedColumns = {{bmp.changedColumns.front().first, bmp.changedColumns.back().second}};
    ++bmp.version;
    spare_ = std::move(rendered_);
    rendered_ = std::move(lines);
    renderedFile_ = file;
    renderedSize_ = size;
    renderedAlignment_ = alignment;
    renderedColor_ = color;
    renderedBorderColor_ = borderColor;
    renderedBorderStyle_ = borderStyle;
    renderedBorderSize_ = borderSize;
}
