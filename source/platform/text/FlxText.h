#pragma once
// A sprite showing text in a TTF font. Layout rule, kept here alone: a 2 px gutter on each side; width is
// fieldWidth when set (lines wrap inside it), else the widest line plus the gutters; height is the number
// of lines times the line height plus the gutters. "\n", "\r\n" and a lone "\r" break lines; a tab shows
// as four spaces.
//
// Plain writes to text, size, font, fieldWidth, alignment, colour or border take effect at the next
// update or draw; setText and the other setters lay out at once, for code that reads width or height
// straight after.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/FlxColor.h"
#include "platform/display/FlxSprite.h"

enum class FlxTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

struct FlxTextAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int lineHeight = 0;
    int width = 0;
    int height = 0;
};

class FlxText : public FlxSprite {
public:
    static constexpr int GUTTER = 2;

    explicit FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                     int size = 8, bool embeddedFont = true);
    const char* className() const override { return "flixel.text.FlxText"; }

    std::string text;
    int size = 8;
    // A family name ("VCR OSD Mono"), a file id or a path; "" is the default font.
    std::string font;
    std::string alignment = FlxTextAlign::LEFT;
    // 0 sizes the field to the text; > 0 wraps at that width.
    double fieldWidth = 0;
    bool wordWrap = true;
    bool autoSize = true;
    FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE;
    uint32_t borderColor = FlxColor::TRANSPARENT;
    double borderSize = 1;
    double borderQuality = 1;
    // `color` (from FlxSprite) is the text colour.

    FlxText& setFormat(const std::string& font = "", int size = 8, uint32_t color = FlxColor::WHITE,
                       const std::string& alignment = "",
                       FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                       uint32_t borderColor = FlxColor::TRANSPARENT, bool embeddedFont = true);
    FlxText& setBorderStyle(FlxTextBorderStyle style, uint32_t color = FlxColor::TRANSPARENT, double size = 1,
                            double quality = 1);
    FlxText& setText(const std::string& t);
    void setSize(int s);
    void setFont(const std::string& f);
    void setFieldWidth(double w);
    void setAlignment(const std::string& a);
    // Held within [0, MAX_BORDER_SIZE] (a non-number reads 0): the outline is drawn once per pixel of it.
    void setBorderSize(double s);
    static constexpr double MAX_BORDER_SIZE = 32;
    void setColor(uint32_t c) override;

    // Lays out now if anything changed since the last layout.
    void updateText();
    const TextLayout& layout() {
        updateText();
        return layout_;
    }
    // The file the font names now. The text itself finds its file when its font is set and keeps it.
    std::string fontFile() const { return resolveFont(font); }

    // Laid out with the current engine; no pixels.
    static TextLayout layoutText(const std::string& text, const std::string& fontFile, int size,
                                 double fieldWidth, bool wordWrap);
    // The same into an existing layout, reusing its storage.
    static void layoutInto(TextLayout& layout, const std::string& text, const std::string& fontFile, int size,
                           double fieldWidth, bool wordWrap);

    void update(double elapsed) override;

protected:
    uint32_t drawTint() const override { return FlxColor::WHITE; }
    void prepareDraw() override;

private:
    static std::string resolveFont(const std::string& f);
    void renderPixels();
    struct Applied {
        std::string text, font, alignment;
        int size = -1;
        double fieldWidth = -1;
        bool wordWrap = true;
        uint32_t color = 0, borderColor = 0;
        FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE;
        double borderSize = 0, borderQuality = 0;
    };
    Applied applied_;
    TextLayout layout_;
    std::string layoutFile_;
    std::vector<char> dirty_;
    std::vector<uint8_t> differs_;
    bool pixelsDirty_ = true;
    bool laidOut_ = false;
    // What the pixels were made from, per line: a new text of the same look and placement re-blends only
    // the columns whose coverage changed (and the border's reach around them).
    struct RenderedLine {
        std::vector<uint8_t> coverage;
        int x = 0, y = 0, w = 0, h = 0;
        int rowFrom = 0, rowTo = 0; // the rows with any coverage
    };
    std::vector<RenderedLine> rendered_, spare_;
    std::shared_ptr<BitmapData> pixels_;
    std::string renderedFile_, renderedAlignment_;
    int renderedSize_ = -1;
    uint32_t renderedColor_ = 0, renderedBorderColor_ = 0;
    FlxTextBorderStyle renderedBorderStyle_ = FlxTextBorderStyle::NONE;
    double renderedBorderSize_ = -1;
};

using FlxTextPtr = std::shared_ptr<FlxText>;
