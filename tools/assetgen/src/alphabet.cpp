// The bitmap-font glyph sheet "alphabet" (bitmap font).
//
// Every glyph frame of one style has the same height, with the glyph drawn on a common
// baseline, so the code's bottom alignment (normal style: y = 110 - height) and top
// alignment (bold style) both give straight text lines. The few per-character corrections
// that bitmap font applies ("'" up 20, "-" up 16 and left 35, bold "(" and ")" moved and
// offset) are compensated inside their frames, so the corrected glyphs land where they belong.
#include "sheets.h"

#include <string>
#include <vector>

#include "atlas.h"
#include "font.h"
#include "pack.h"

namespace ag {

namespace {

struct GlyphSpec {
    std::string prefix;
    std::string text; // what to draw
    bool bold;
    float dx = 0, dy = 0; // where the ink sits inside the frame, relative to the normal place
    int width = 0;        // forced frame width (0: from the advance)
    float inkX = -1;      // forced ink x inside the frame (-1: centred)
};

// Sizes for a 1280 x 720 screen. A bold line of 25 letters and spaces (the title intro's longest) fits its
// width. Normal letters are small and sit high in their frames: the credits and preferences put a
// description line at y 600, under the row that follows the selected one (credits, at y 502) and over the
// row after that (preferences, at y 580); both stay clear of a one-line description.
constexpr int kNormalH = 62, kNormalBase = 39; // frame height, baseline inside the frame
constexpr int kBoldH = 66, kBoldBase = 56;
constexpr float kNormalSize = 46, kBoldSize = 60;
constexpr int kPadding = 4; // beside the advance and the outline, for the bold letters' shadow

Canvas drawGlyph(const GlyphSpec& g) {
    const Font& f = *fonts().bold;
    TextStyle st;
    if (g.bold) {
        st.size = kBoldSize;
        st.fill = Color::hex(0xFFFFFF);
        st.outline = Color::hex(0x000000);
        st.outlineWidth = 4;
    } else {
        st.size = kNormalSize;
        st.fill = Color::hex(0x101014);
    }
    float adv = f.measure(g.text, st);
    int w = g.width ? g.width : int(adv + 2 * st.outlineWidth + kPadding);
    int h = g.bold ? kBoldH : kNormalH;
    int base = g.bold ? kBoldBase : kNormalBase;
    Canvas c(w, h);
    float x = g.inkX >= 0 ? g.inkX : (w - adv) / 2.0f;
    if (g.bold) {
        // A soft drop shadow under the outline reads well on any menu background.
        TextStyle sh = st;
        sh.fill = Color::hex(0x000000, 0.35f);
        sh.outline = Color::hex(0x000000, 0.35f);
        f.draw(c, g.text, x + g.dx + 2, base + g.dy + 3, sh);
    }
    f.draw(c, g.text, x + g.dx, base + g.dy, st);
    return c;
}

std::vector<GlyphSpec> glyphSpecs() {
    std::vector<GlyphSpec> v;
    // Bold first: its "A" is the sheet's first frame, whose width sets the glyph scale base.
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        v.push_back({std::string(1, ch) + " bold", std::string(1, ch), true});
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        v.push_back({std::string(1, ch) + " capital", std::string(1, ch), false});
    for (char ch = 'a'; ch <= 'z'; ++ch)
        v.push_back({std::string(1, ch) + " lowercase", std::string(1, ch), false});
    for (char ch = '0'; ch <= '9'; ++ch) {
        v.push_back({std::string(1, ch), std::string(1, ch), false});
        v.push_back({std::string("bold") + ch, std::string(1, ch), true});
    }
    // Normal symbols: "|~#$%()*+-:;<=>@[]^_.,'!?"
    const std::string normal = "|~#$%()*+-:;<=>@[]^_.,'!?";
    for (char ch : normal) {
        GlyphSpec g{std::string(1, ch), std::string(1, ch), false};
        switch (ch) {
        case '!':
            g.prefix = "exclamation point";
            break;
        case '#':
            g.prefix = "hashtag";
            break;
        case '\'':
            g.prefix = "apostraphie";
            g.dy = 20;
            break; // the code lifts it by 20
        case ',':
            g.prefix = "comma";
            break;
        case '.':
            g.prefix = "period";
            break;
        case '?':
            g.prefix = "question mark";
            break;
        case '-':
            g.dy = 16;
            break; // the code lifts it by 16 (and pulls it 35 left)
        default:
            break;
        }
        v.push_back(g);
    }
    // Bold symbols ("-" and "_" are never drawn in bold).
    for (char ch : normal) {
        if (ch == '-' || ch == '_') continue;
        GlyphSpec g{std::string("bold ") + ch, std::string(1, ch), true};
        switch (ch) {
        case '!':
            g.prefix = "EXCLAMATION POINT bold";
            break;
        case '\'':
            g.prefix = "APOSTRAPHIE bold";
            g.dy = 20;
            break;
        case '.':
            g.prefix = "PERIOD bold";
            break;
        case '?':
            g.prefix = "QUESTION MARK bold";
            break;
        // "(": moved 65 left and drawn 58 right (offset -58): a wide frame with the ink on its left.
        case '(':
            g.dy = 5;
            g.width = 104;
            g.inkX = 8;
            break;
        // ")": moved 20 left and drawn 12 further left: empty space first, ink on the right.
        case ')':
            g.dy = 5;
            g.width = 64;
            g.inkX = 28;
            break;
        default:
            break;
        }
        v.push_back(g);
    }
    return v;
}

} // namespace

std::vector<std::string> alphabetPrefixes() {
    std::vector<std::string> out;
    for (auto& g : glyphSpecs())
        out.push_back(g.prefix);
    return out;
}

void writeAlphabet(Pack& pack) {
    Atlas atlas(false); // untrimmed: every frame keeps the style's full height
    for (auto& g : glyphSpecs()) {
        Canvas c = drawGlyph(g);
        // Two frames per glyph (looped at 24 fps by the code); identical, so the text stays still.
        atlas.addAnimation(g.prefix, {c, c});
    }
    atlas.writeSparrow(pack, "images/alphabet.png", "images/alphabet.xml");
}

} // namespace ag
