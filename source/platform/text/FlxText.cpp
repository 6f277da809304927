#include "platform/text/FlxText.h"

#include <algorithm>
#include <cmath>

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
void blendCoverage(BitmapData& dst, const std::vector<uint8_t>& cov, int cw, int ch, int ox, int oy,
                   uint32_t rgb, double alphaScale, int clipX0, int clipX1) {
    const int c[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF)};
    int x0 = std::max({0, ox, clipX0}), x1 = std::min({dst.width, ox + cw, clipX1});
    if (x0 >= x1) return;
    for (int y = 0; y < ch; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* src = cov.data() + static_cast<size_t>(y) * cw - ox;
        uint8_t* row = &dst.pixels[static_cast<size_t>(dy) * dst.width * 4];
        for (int dx = x0; dx < x1; ++dx) {
            int k = src[dx];
            if (k == 0) continue;
            uint8_t* p = row + static_cast<size_t>(dx) * 4;
            if (alphaScale == 1) {
                for (int i = 0; i < 3; ++i)
                    p[i] = static_cast<uint8_t>((2 * (c[i] * k + p[i] * (255 - k)) + 255) / 510);
                p[3] = static_cast<uint8_t>((2 * (255 * k + p[3] * (255 - k)) + 255) / 510);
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
    auto& e = textEngine();
    int avail = fw > 0 ? std::max(0, static_cast<int>(fw) - 2 * GUTTER) : 0;
    for (auto& line : splitLines(t)) {
        if (fw > 0 && wrap)
            wrapLine(line, file, s, avail, l.lines);
        else
            l.lines.push_back(line);
    }
    l.lineHeight = e.lineHeight(file, s);
    int widest = 0;
    for (auto& line : l.lines) {
        l.lineWidths.push_back(e.lineWidth(file, s, line));
        widest = std::max(widest, l.lineWidths.back());
    }
    l.width = fw > 0 ? static_cast<int>(fw) : widest + 2 * GUTTER;
    l.height = static_cast<int>(l.lines.size()) * l.lineHeight + 2 * GUTTER;
    return l;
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
    was.text = text, was.font = font, was.alignment = alignment;
    was.size = size, was.fieldWidth = fieldWidth, was.wordWrap = wordWrap;
    was.color = color, was.borderColor = borderColor, was.borderStyle = borderStyle;
    was.borderSize = borderSize, was.borderQuality = borderQuality;
    laidOut_ = true;
    pixelsDirty_ = true;
    if (!layoutChanged) return;
    layout_ = layoutText(text, fontFile(), size, fieldWidth, wordWrap);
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
    std::string file = fontFile();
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
    std::vector<char> dirty(static_cast<size_t>(bw), same ? 0 : 1);
    if (same) {
        int reach = offsets.empty() ? 0 : r;
        for (size_t i = 0; i < lines.size(); ++i) {
            const RenderedLine &was = rendered_[i], &now = lines[i];
            for (int y = 0; y < now.h; ++y) {
                const uint8_t* a = was.coverage.data() + static_cast<size_t>(y) * now.w;
                const uint8_t* b = now.coverage.data() + static_cast<size_t>(y) * now.w;
                for (int x = 0; x < now.w; ++x)
                    if (a[x] != b[x])
                        for (int c = std::max(0, now.x + x - reach); c <= std::min(bw - 1, now.x + x + reach);
                             ++c)
                            dirty[static_cast<size_t>(c)] = 1;
            }
        }
    } else {
        pixels_ = std::make_shared<BitmapData>(bw, bh);
        graphic->bitmap = pixels_;
    }
    BitmapData& bmp = *pixels_;
    bool changed = false;
    // A renderer that has not taken the last change yet must send everything.
    bool partial = same && bmp.gpuVersion == bmp.version;
    int lo = bw, hi = 0;
    for (int x0 = 0; x0 < bw;) {
        if (!dirty[static_cast<size_t>(x0)]) {
            ++x0;
            continue;
        }
        int x1 = x0;
        while (x1 < bw && dirty[static_cast<size_t>(x1)])
            ++x1;
        changed = true;
        lo = std::min(lo, x0), hi = std::max(hi, x1);
        for (int y = 0; y < bh; ++y)
            std::fill(bmp.pixels.begin() + (static_cast<long>(y) * bw + x0) * 4,
                      bmp.pixels.begin() + (static_cast<long>(y) * bw + x1) * 4, 0);
        for (const RenderedLine& l : lines) {
            if (l.w <= 0) continue;
            if (borderAlpha > 0)
                for (auto [dx, dy] : offsets)
                    blendCoverage(bmp, l.coverage, l.w, l.h, l.x + dx, l.y + dy, borderColor, borderAlpha, x0,
                                  x1);
            blendCoverage(bmp, l.coverage, l.w, l.h, l.x, l.y, color, 1, x0, x1);
        }
        x0 = x1;
    }
    if (!changed) {
        // Nothing moved: the pixels stand.
        spare_ = std::move(rendered_);
        rendered_ = std::move(lines);
        return;
    }
    ++bmp.version;
    bmp.changedX0 = partial ? lo : 0;
    bmp.changedX1 = partial ? hi : 0;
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
