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

void blendCoverage(BitmapData& dst, const std::vector<uint8_t>& cov, int cw, int ch, int ox, int oy,
                   uint32_t rgb, double alphaScale) {
    uint8_t r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
            b = static_cast<uint8_t>(rgb);
    for (int y = 0; y < ch; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < cw; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            double a = cov[static_cast<size_t>(y) * cw + x] / 255.0 * alphaScale;
            if (a <= 0) continue;
            uint8_t* p = &dst.pixels[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            double keep = 1 - a;
            p[0] = static_cast<uint8_t>(std::lround(r * a + p[0] * keep));
            p[1] = static_cast<uint8_t>(std::lround(g * a + p[1] * keep));
            p[2] = static_cast<uint8_t>(std::lround(b * a + p[2] * keep));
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

FlxText::Applied FlxText::current() const {
    return Applied{text,  font,        alignment,   size,       fieldWidth,   wordWrap,
                   color, borderColor, borderStyle, borderSize, borderQuality};
}

void FlxText::updateText() {
    // Compared in place: this runs on every update and draw, and an unchanged text must not copy its strings.
    const Applied& a = applied_;
    if (laidOut_ && text == a.text && font == a.font && alignment == a.alignment && size == a.size &&
        fieldWidth == a.fieldWidth && wordWrap == a.wordWrap && color == a.color &&
        borderColor == a.borderColor && borderStyle == a.borderStyle && borderSize == a.borderSize &&
        borderQuality == a.borderQuality)
        return;
    Applied now = current();
    bool layoutChanged = !laidOut_ || now.text != applied_.text || now.font != applied_.font ||
                         now.size != applied_.size || now.fieldWidth != applied_.fieldWidth ||
                         now.wordWrap != applied_.wordWrap;
    applied_ = now;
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
    auto bmp = std::make_shared<BitmapData>(std::max(1, layout_.width), std::max(1, layout_.height));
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
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        std::vector<uint8_t> cov;
        int cw = 0, ch = 0;
        if (!e.renderLine(file, size, layout_.lines[i], cov, cw, ch)) continue;
        int lw = layout_.lineWidths[i];
        int ox = GUTTER;
        if (alignment == FlxTextAlign::CENTER)
            ox += (avail - lw) / 2;
        else if (alignment == FlxTextAlign::RIGHT)
            ox += avail - lw;
        int oy = GUTTER + static_cast<int>(i) * layout_.lineHeight;
        if (borderAlpha > 0)
            for (auto [dx, dy] : offsets)
                blendCoverage(*bmp, cov, cw, ch, ox + dx, oy + dy, borderColor, borderAlpha);
        blendCoverage(*bmp, cov, cw, ch, ox, oy, color, 1);
    }
    ++bmp->version;
    graphic->bitmap = bmp;
}
