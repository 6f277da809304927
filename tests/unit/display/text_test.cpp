#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/text/FlxTypeText.h"
#include "platform/text/TextEngine.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

// Every code point is size/2 pixels wide; lines are size + 2 apart. Never renders.
class FakeEngine : public ITextEngine {
public:
    int lineWidth(const std::string&, int size, const std::string& line) override {
        return StringTools::utf8Length(line) * (size / 2);
    }
    int lineHeight(const std::string&, int size) override { return size + 2; }
    bool renderLine(const std::string&, int, const std::string&, std::vector<uint8_t>&, int&, int&) override {
        return false;
    }
};

struct TextTest : DisplayTest {
    std::vector<std::string> traces;
    void SetUp() override {
        DisplayTest::SetUp();
        setTextEngine(std::make_unique<FakeEngine>());
        FontRegistry::reset();
        setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        setTextEngine(nullptr);
        DisplayTest::TearDown();
    }
};

} // namespace

TEST_F(TextTest, LayoutRule) {
    struct Case {
        const char* text;
        double fieldWidth;
        int wantW, wantH;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"abc", 0, 3 * 10 + 4, 22 + 4, {"abc"}},
        {"", 0, 4, 22 + 4, {""}},
        // Every break form, and a tab as four spaces.
        {"ab\ncd\r\nlonger\rx\t", 0, 60 + 4, 4 * 22 + 4, {"ab", "cd", "longer", "x    "}},
        // The warning screen's joiner gives a blank line.
        {"a\n\r\n\t\t\tb", 0, 130 + 4, 3 * 22 + 4, {"a", "", "            b"}},
        // A field wraps inside its gutters and keeps its own width.
        {"aa bb cc", 54, 54, 2 * 22 + 4, {"aa bb", "cc"}},
        {"abcdefgh", 44, 44, 2 * 22 + 4, {"abcd", "efgh"}},
    };
    for (const auto& c : cases) {
        FlxText t(0, 0, c.fieldWidth, c.text, 20);
        EXPECT_EQ(t.width, c.wantW) << c.text;
        EXPECT_EQ(t.height, c.wantH) << c.text;
        EXPECT_EQ(t.frameWidth, c.wantW) << c.text;
        EXPECT_EQ(t.layout().lines, c.lines) << c.text;
    }
    // One text taking each case in turn, forwards and back, reuses its layout and must end where a fresh
    // text would: no line or width left over from the text before.
    FlxText reused(0, 0, 0, "", 20);
    std::vector<const Case*> order;
    for (const auto& c : cases)
        order.push_back(&c);
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        order.push_back(&*it);
    for (const Case* c : order) {
        reused.setFieldWidth(c->fieldWidth);
        reused.setText(c->text);
        EXPECT_EQ(reused.layout().lines, c->lines) << c->text;
        EXPECT_EQ(reused.layout().lineWidths.size(), c->lines.size()) << c->text;
        EXPECT_EQ(reused.width, c->wantW) << c->text;
        EXPECT_EQ(reused.height, c->wantH) << c->text;
    }
}

TEST_F(TextTest, WidthFollowsTheTextForRightAlignment) {
    auto score = std::make_shared<FlxText>(0, 5, 0, "", 32);
    score->setText("PERSONAL BEST: 0");
    score->x = FlxG::width - (score->width + 20);
    EXPECT_EQ(score->x, 1280 - (16 * 16 + 4 + 20));
    // A plain write is laid out at the next update; until then the old width stands.
    score->text = "PERSONAL BEST: 123456";
    EXPECT_EQ(score->width, 16 * 16 + 4);
    score->update(0);
    EXPECT_EQ(score->width, 21 * 16 + 4);
    // The hitbox follows a new size; a scaled text keeps its scale.
    score->scale.set(1.5, 1.5);
    score->setSize(20);
    EXPECT_EQ(score->height, 22 + 4);
    EXPECT_EQ(score->scale.x, 1.5);
    // Text colour and border change the look, not the size.
    score->setFormat("VCR OSD Mono", 20, 0xFFFF0000, FlxTextAlign::RIGHT, FlxTextBorderStyle::OUTLINE,
                     0xFF000000);
    EXPECT_EQ(score->width, 21 * 10 + 4);
    EXPECT_EQ(score->alignment, "right");
}

TEST_F(TextTest, FontRegistryTable) {
    namespace fs = std::filesystem;
    auto old = fs::current_path();
    auto dir = fs::temp_directory_path() / ("fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets/fonts");
    for (auto f : {"vcr.ttf", "pixel.ttf", "default.ttf", "other.ttf"})
        std::ofstream(dir / "assets/fonts" / f) << "x";
    fs::current_path(dir);
    struct Case {
        const char* name;
        const char* want;
        int traces;
    };
    const Case cases[] = {
        {"VCR OSD Mono", "assets/fonts/vcr.ttf", 0},
        {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf", 0},
        {"assets/fonts/vcr.ttf", "assets/fonts/vcr.ttf", 0},
        {"assets/fonts/other.ttf", "assets/fonts/other.ttf", 0},
        {"", "assets/fonts/default.ttf", 0},
        {"Comic Something", "assets/fonts/default.ttf", 1},
        {"Comic Something", "assets/fonts/default.ttf", 0}, // traced once only
    };
    for (const auto& c : cases) {
        traces.clear();
        EXPECT_EQ(FontRegistry::resolve(c.name), c.want) << c.name;
        EXPECT_EQ(static_cast<int>(traces.size()), c.traces) << c.name;
    }
    FontRegistry::registerFont("Later Family", "assets/fonts/other.ttf");
    EXPECT_EQ(FontRegistry::resolve("Later Family"), "assets/fonts/other.ttf");
    fs::remove(dir / "assets/fonts/default.ttf");
    EXPECT_EQ(FontRegistry::resolve(""), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    fs::current_path(old);
    fs::remove_all(dir);
}

TEST_F(TextTest, TypedTextTypesSkipsAndCompletesOnce) {
    FlxTypeText t(0, 0, 0, "hello world", 20);
    EXPECT_EQ(t.text, "");
    int done = 0;
    t.start(0.05, true, false, {}, [&] { ++done; });
    for (int i = 0; i < 7; ++i)
        t.update(1.0 / 60); // 0.1167 s
    EXPECT_EQ(t.text, "he");
    t.skip();
    EXPECT_EQ(done, 0);
    t.update(1.0 / 60);
    EXPECT_EQ(t.text, "hello world");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.typing());
    t.update(1);
    EXPECT_EQ(done, 1);

    t.resetText("next");
    EXPECT_EQ(t.text, "");
    t.update(1);
    EXPECT_EQ(t.text, "");
    t.start(0.01);
    t.update(0.1);
    EXPECT_EQ(t.text, "next");
    EXPECT_EQ(done, 1); // the callback went with the earlier start

    // Breaks are placed on the whole text first: "bb" types on the second line from its first letter.
    FlxTypeText w(0, 0, 44, "aa bb", 20);
    w.start(0.1);
    w.update(0.41);
    EXPECT_EQ(w.text, "aa\nb");
}

TEST_F(TextTest, BarPercentClampAndDivisions) {
    double health = 1;
    FlxBar bar(
        0, 0, FlxBarFillDirection::RIGHT_TO_LEFT, 100, 10, [&] { return health; }, "health", 0, 2);
    EXPECT_EQ(bar.percent, 50);
    health = 3;
    bar.update(0);
    EXPECT_EQ(bar.value, 2);
    EXPECT_EQ(bar.percent, 100);
    health = -1;
    bar.update(0);
    EXPECT_EQ(bar.percent, 0);
    health = 2.0 / 3;
    bar.numDivisions = 800;
    bar.update(0);
    EXPECT_DOUBLE_EQ(bar.fillFraction(), std::floor(800.0 / 3) / 800);
    bar.numDivisions = 4;
    EXPECT_DOUBLE_EQ(bar.fillFraction(), 0.25);

    // The fill grows from the right.
    bar.createFilledBar(0xFFFF0000, 0xFF00FF00);
    health = 0.5;
    bar.update(0);
    bar.draw();
    ASSERT_EQ(cam->drawList.quads.size(), 2u);
    const DrawQuad& fill = cam->drawList.quads[1];
    EXPECT_EQ(fill.x[0], 75);
    EXPECT_EQ(fill.x[1], 100);

    FlxBar unbound(0, 0);
    unbound.setPercent(25);
    EXPECT_EQ(unbound.value, 25);
    unbound.update(0);
    EXPECT_EQ(unbound.percent, 25);
}

// The real engine measures without a window; layouts follow its line height.
TEST(TextEngineTest, TtfMeasuresHeadless) {
    Application::current().init(WindowConfig{}, true);
    setTextEngine(nullptr);
    std::string font = FontRegistry::defaultFont();
    auto& e = textEngine();
    int narrow = e.lineWidth(font, 16, "ii"), wide = e.lineWidth(font, 16, "WWWW");
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(e.lineWidth(font, 16, ""), 0);
    int lh = e.lineHeight(font, 16);
    EXPECT_GE(lh, 16);
    FlxText t(0, 0, 0, "WWWW\nii", 16);
    EXPECT_EQ(t.width, wide + 4);
    EXPECT_EQ(t.height, 2 * lh + 4);
    std::vector<uint8_t> cov;
    int w = 0, h = 0;
    ASSERT_TRUE(e.renderLine(font, 16, "WWWW", cov, w, h));
    EXPECT_EQ(w, wide);
    EXPECT_EQ(cov.size(), static_cast<size_t>(w) * h);
}

// Lines made from cached glyphs must be the very lines SDL_ttf makes: same size, same coverage, byte for
// byte, for the fonts the game ships (copies of these), across sizes; a font that kerns and lines holding
// what only SDL_ttf lays out (marks, the soft hyphen, other scripts, broken UTF-8) go to SDL_ttf whole.
TEST(TextEngineTest, GlyphLinesEqualWholeLines) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    struct Font {
        const char* file;
        bool fromGlyphs;
    };
    const Font fonts[] = {{"DejaVuSans.ttf", true},
                          {"DejaVuSans-Bold.ttf", true},
                          {"DejaVuSansMono-Bold.ttf", true},
                          {"DejaVuSerif.ttf", false}};
    const char* lines[] = {
        "Score: 350 | Misses: 0 | Rating: Sick! (91.25%) - FC",
        "AVAWAY To Ty Yo LT", // pairs a kerning font would pull together
        "jumpy fjord",        // a glyph reaching left of its pen at the start, descenders
        "\xC3\x80\xC3\x89\xC3\x8E\xC3\x95 \xC3\x9D\xC3\x85 g", // capitals whose accents rise above the ascent
        "   ",
        "x",
        "caf\xC3\xA9 na\xC3\xAFve \xC3\x9F \xC5\x93 \xC9\x8F",
        "soft\xC2\xADhyphen",                          // shaping hides it
        "e\xCC\x81 combining",                         // a mark over the letter before it
        "\xE2\x80\x9Cquotes\xE2\x80\x9D \xE2\x82\xAC", // beyond the composed range
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",            // a joining script
        "broken \xC3 utf-8 \xFF",
    };
    auto glyphs = makeTtfEngine(true), whole = makeTtfEngine(false);
    for (const Font& font : fonts) {
        std::string file = dir + font.file;
        for (int size : {8, 13, 20, 32}) {
            EXPECT_EQ(glyphs->drawsFromGlyphs(file, size), font.fromGlyphs) << font.file << " " << size;
            EXPECT_FALSE(whole->drawsFromGlyphs(file, size));
            for (const char* line : lines) {
                std::string where = std::string(font.file) + " " + std::to_string(size) + " '" + line + "'";
                std::vector<uint8_t> a, b;
                int aw = -1, ah = -1, bw = -1, bh = -1;
                bool ar = glyphs->renderLine(file, size, line, a, aw, ah);
                bool br = whole->renderLine(file, size, line, b, bw, bh);
                ASSERT_EQ(ar, br) << where;
                EXPECT_EQ(glyphs->lineWidth(file, size, line), whole->lineWidth(file, size, line)) << where;
                if (!ar) continue;
                EXPECT_EQ(aw, bw) << where;
                EXPECT_EQ(ah, bh) << where;
                EXPECT_TRUE(a == b) << where;
            }
        }
    }
}
