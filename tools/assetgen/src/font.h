// Text rendering with stb_truetype (DejaVu from Debian's fonts-dejavu-core).
// Glyphs are drawn from signed distance fields, which gives clean fills and outlines at any size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "image.h"

namespace ag {

struct TextStyle {
    float size = 32; // pixel height (ascent - descent)
    Color fill = Color::hex(0xFFFFFF);
    Color outline = Color::hex(0x000000, 0);
    float outlineWidth = 0; // pixels, drawn outside the fill
    float spacing = 0;      // extra pixels between characters
};

class Font {
public:
    explicit Font(const std::string& ttfPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    const std::vector<unsigned char>& bytes() const { return data_; }

    float measure(const std::string& text, const TextStyle& style) const;
    float ascent(float size) const;  // pixels above the baseline
    float descent(float size) const; // pixels below the baseline (positive)
    // Advance width of one character.
    float advance(char32_t cp, float size) const;

    // Draws text with its baseline at y; x is the left edge of the first advance box.
    void draw(Canvas& c, const std::string& text, float x, float baselineY, const TextStyle& style) const;
    // Centres the text horizontally on cx, vertically on cy (by cap height).
    void drawCentered(Canvas& c, const std::string& text, float cx, float cy, const TextStyle& style) const;
    // Shrinks the style's size until the text fits maxWidth.
    TextStyle fit(const std::string& text, TextStyle style, float maxWidth) const;

private:
    std::string path_;
    std::vector<unsigned char> data_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The three families the pack uses, loaded once from the font folder.
struct Fonts {
    std::unique_ptr<Font> sans, bold, mono;
};
const Fonts& fonts();
void loadFonts(const std::string& dir);

std::vector<char32_t> utf8Decode(const std::string& s);

// A copy of the font's file whose lines are lineEm of its size apart, with nothing between them: the em is
// made so large that the printable ASCII glyphs, from the tallest to the deepest, fill exactly one line.
// The letters come out smaller at a given size, in proportion.
std::vector<uint8_t> withLineHeight(const Font& font, float lineEm);

// A canvas just large enough for the text (plus padding), the text drawn in it.
Canvas renderText(const Font& f, const std::string& text, const TextStyle& st, int pad = 4);
// Draws the text centred in a w x h canvas, shrinking it to fit.
Canvas renderTextBox(const Font& f, const std::string& text, TextStyle st, int w, int h);

} // namespace ag
