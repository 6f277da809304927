#include <cmath>

#include "SpritesTree.h"
#include "platform/reflect/Reflect.h"
#include "platform/sound/SoundData.h"
#include "sprites/Alphabet.h"

namespace {

using Kind = RecordingBackend::Event::Kind;
const std::string DIALOGUE = "assets/sounds/dialogue.ogg";

// Glyph widths of the fixture sheet at text size 1.
constexpr double BOLD_A = 40, BOLD_B = 36, BOLD_C = 44, LOWER_A = 30;

struct AlphabetTest : SpritesTree {
    void SetUp() override {
        SpritesTree::SetUp();
        alphabetSheet();
        SoundCache::put(DIALOGUE, SoundData::silence(100));
    }
    void TearDown() override {
        SoundCache::clear();
        SpritesTree::TearDown();
    }
    // What the frame loop does for typing: timers, then the sound step and its flush.
    static void frames(int n, double dt = 0.01) {
        for (int i = 0; i < n; ++i) {
            FlxTimer::globalManager.update(dt);
            FlxG::sound.update(dt);
            FlxG::sound.flush();
        }
    }
    // Glyph positions relative to the text.
    static std::vector<std::pair<double, double>> layout(const Alphabet& a) {
        std::vector<std::pair<double, double>> out;
        for (auto& m : a.members)
            if (m) out.emplace_back(m->x - a.x, m->y - a.y);
        return out;
    }
    using Layout = std::vector<std::pair<double, double>>;
};

} // namespace

TEST_F(AlphabetTest, EmptyTextsAreFinishedAtOnceWithNoGlyph) {
    for (bool typed : {false, true}) {
        Alphabet a(0, 0, "", false, typed);
        EXPECT_TRUE(a.finishedText);
        EXPECT_EQ(a.length(), 0);
        EXPECT_EQ(a.typeTimer, nullptr);
    }
}

TEST_F(AlphabetTest, ImmediateGlyphsTouchAndBlanksOpenGaps) {
    struct Case {
        const char* text;
        bool bold;
        double textSize;
        Layout expected;
    } cases[] = {
        // Bold tops line up at 0; a blank is 40 px.
        {"AB CD",
         true,
         1,
         {{0, 0}, {BOLD_A, 0}, {BOLD_A + BOLD_B + 40, 0}, {BOLD_A + BOLD_B + 40 + BOLD_C, 0}}},
        // Leading blanks push the first glyph; normal glyphs stand on the 110 baseline.
        {"  a", false, 1, {{80, 70}}},
        {"  a", false, 0.5, {{40, 90}}},
        // Characters outside the sets are skipped without a gap, accented letters included.
        {"a&b", false, 1, {{0, 70}, {LOWER_A, 66}}},
        {"a\xC3\xA9"
         "b",
         false,
         1,
         {{0, 70}, {LOWER_A, 66}}},
        // In bold, "-" and "_" are blanks; in normal style they are drawn after their gap.
        {"a-b", true, 1, {{0, 0}, {BOLD_A + 40, 0}}},
        {"a_b", true, 1, {{0, 0}, {BOLD_A + 40, 0}}},
        {"a-b", false, 1, {{0, 70}, {LOWER_A + 40 - 35, 110 - 8 - 16}, {LOWER_A + 40 - 35 + 20, 66}}},
        {"a_", false, 1, {{0, 70}, {LOWER_A + 40, 110 - 6}}},
        // Capitals, digits and the apostrophe's lift.
        {"A1'", false, 1, {{0, 62}, {34, 70}, {34 + 22, 110 - 12 - 20}}},
        {"1", true, 1, {{0, 0}}},
    };
    for (const auto& c : cases) {
        Alphabet a(0, 0, c.text, c.bold, false, 0.05, c.textSize);
        EXPECT_EQ(layout(a), c.expected) << c.text << " bold " << c.bold << " size " << c.textSize;
        EXPECT_EQ(a.lettersArray.size(), c.expected.size()) << c.text;
        EXPECT_FALSE(a.finishedText);
    }

    // The same text elsewhere is the same layout moved, and its width is the glyphs' extent.
    Alphabet moved(200, 10, "AB CD", true);
    EXPECT_EQ(layout(moved), cases[0].expected);
    EXPECT_EQ(moved.members[0]->x, 200);
    EXPECT_EQ(moved.members[0]->y, 10);
    EXPECT_DOUBLE_EQ(moved.width, BOLD_A + BOLD_B + 40 + BOLD_C + 38);
}

TEST_F(AlphabetTest, BoldParenthesesAreCorrectedByTextSize) {
    // After a bold "a" 20 px wide at size 0.5, ")" moves left 20 / 0.5 and "(" 65 * 0.5.
    Alphabet close(0, 0, "a)", true, false, 0.05, 0.5);
    ASSERT_EQ(close.length(), 2);
    EXPECT_DOUBLE_EQ(close.members[1]->x, 20 - 40);
    EXPECT_DOUBLE_EQ(close.members[1]->y, -2.5);
    EXPECT_DOUBLE_EQ(close.members[1]->offset.x, 6);
    Alphabet open(0, 0, "a(", true, false, 0.05, 0.5);
    EXPECT_DOUBLE_EQ(open.members[1]->x, 20 - 32.5);
    EXPECT_DOUBLE_EQ(open.members[1]->offset.x, -29);
}

TEST_F(AlphabetTest, AGlyphTheSheetLacksIsLeftOutAndTheRestLaysOut) {
    Alphabet a(0, 0, "a?b", true);
    ASSERT_EQ(a.length(), 3);
    EXPECT_EQ(a.members[1]->numFrames(), 0);
    EXPECT_EQ(layout(a), (Layout{{0, 0}, {BOLD_A, 0}, {BOLD_A, 0}}));
    EXPECT_TRUE(traced("QUESTION MARK bold"));
    // Showing the text again after a flicker does not bring a wrong glyph back.
    a.setVisible(false);
    a.setVisible(true);
    a.update(1.0 / 60);
    a.draw();
    EXPECT_EQ(a.members[1]->numFrames(), 0);
}

TEST_F(AlphabetTest, TypedTextWaitsThenPlacesOneGlyphPerTickWithASound) {
    Alphabet a(0, 0, "ab", false, true, 0.05);
    frames(14);
    EXPECT_EQ(a.length(), 0);
    frames(1); // 0.15 s: the 0.1 s wait, then one 0.05 s tick
    ASSERT_EQ(a.length(), 1);
    EXPECT_EQ(layout(a), (Layout{{90, 70}}));
    EXPECT_FALSE(a.finishedText);
    frames(5);
    EXPECT_EQ(layout(a), (Layout{{90, 70}, {90 + LOWER_A + 3, 66}}));
    EXPECT_TRUE(a.finishedText);
    EXPECT_EQ(a.typeTimer, nullptr);
    // A sound per glyph, each stopping the one before; typed glyphs are not listed.
    EXPECT_EQ(recorder->count(Kind::Play, DIALOGUE), 2);
    EXPECT_EQ(recorder->count(Kind::Stop, DIALOGUE), 1);
    EXPECT_TRUE(a.lettersArray.empty());
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}

TEST_F(AlphabetTest, TheLineBreakMarkerStartsANewRowWithoutATickOfItsOwn) {
    struct Case {
        const char* text;
        bool bold;
        Layout expected;
    } cases[] = {
        {"a\\nb", false, {{90, 70}, {90, 66 + 60}}},
        {"a\\nb", true, {{90, 55}, {90, 110}}},
        {"a\\n", false, {{90, 70}}},
        {"\\n\\na", false, {{90, 70 + 120}}},
    };
    for (const auto& c : cases) {
        Alphabet a(0, 0, c.text, c.bold, true, 0);
        EXPECT_EQ(layout(a), c.expected) << c.text << " bold " << c.bold;
        EXPECT_TRUE(a.finishedText);
    }
    // Speed 0 types inside the call with one sound for the whole text.
    frames(1);
    EXPECT_EQ(recorder->count(Kind::Play, DIALOGUE), 4);

    Alphabet ticked(0, 0, "a\\nb", false, true, 0.05);
    frames(15);
    EXPECT_EQ(ticked.length(), 1);
    frames(5);
    EXPECT_EQ(ticked.length(), 2);
    EXPECT_TRUE(ticked.finishedText);
}

TEST_F(AlphabetTest, TypingTakesOneTickPerCodePointAndANanSpeedStillTypes) {
    Alphabet a(0, 0,
               "a\xC3\xA9"
               "b",
               false, true, 0.05);
    frames(20); // wait + 2 ticks
    EXPECT_EQ(a.length(), 1);
    EXPECT_FALSE(a.finishedText);
    frames(5);
    EXPECT_EQ(a.length(), 2);
    EXPECT_TRUE(a.finishedText);

    Alphabet nan(0, 0, "ab", false, true, std::nan(""));
    frames(30);
    EXPECT_TRUE(nan.finishedText);
}

TEST_F(AlphabetTest, KillingTheTimerStopsTypingForGoodAndAFreedTextIsNeverTickedInto) {
    Alphabet waiting(0, 0, "abc", false, true, 0.05);
    frames(5);
    waiting.killTheTimer();
    Alphabet typing(0, 0, "abc", false, true, 0.05);
    frames(20);
    ASSERT_EQ(typing.length(), 2);
    typing.killTheTimer();
    frames(30);
    EXPECT_EQ(waiting.length(), 0);
    EXPECT_EQ(typing.length(), 2);
    EXPECT_FALSE(typing.finishedText);
    EXPECT_EQ(typing.typeTimer, nullptr);
    typing.killTheTimer();

    // Texts going away mid-typing, with or without the timer field still set.
    auto freed = std::make_shared<Alphabet>(0, 0, "abc", false, true, 0.05);
    auto detached = std::make_shared<Alphabet>(0, 0, "abc", false, true, 0.05);
    auto destroyed = std::make_shared<Alphabet>(0, 0, "abc", false, true, 0.05);
    frames(16);
    auto runningTimer = detached->typeTimer;
    detached->typeTimer = nullptr;
    freed.reset();
    detached.reset();
    destroyed->destroy();
    frames(30);
    EXPECT_EQ(destroyed->length(), 0);
    EXPECT_FALSE(runningTimer->active);
}

TEST_F(AlphabetTest, ChangeTextKeepsThePlaceAndReplacesEveryGlyph) {
    Alphabet a(150, 40, "hello", true);
    a.changeText("abc");
    EXPECT_EQ(a.x, 150);
    EXPECT_EQ(a.lettersArray.size(), 3u);
    EXPECT_EQ(a.length(), 3);
    EXPECT_EQ(a.members[0]->x, 150);
    EXPECT_EQ(a.text, "abc");
    EXPECT_DOUBLE_EQ(a.typingSpeed, 0.05);
    a.changeText("");
    EXPECT_EQ(a.length(), 0);
    EXPECT_TRUE(a.finishedText);

    // A text being typed stops, drops what it typed and types the new text from the first row.
    Alphabet typed(0, 0, "a\\nbc", false, true, 0.05);
    frames(22);
    ASSERT_EQ(typed.length(), 2);
    typed.changeText("b", 0.02);
    EXPECT_EQ(typed.length(), 0);
    EXPECT_DOUBLE_EQ(typed.typingSpeed, 0.02);
    frames(20);
    EXPECT_EQ(layout(typed), (Layout{{90, 66}}));
    EXPECT_TRUE(typed.finishedText);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}

TEST_F(AlphabetTest, MenuItemsEaseTowardTheirRow) {
    struct Case {
        double targetY, xAdd, yAdd, forceX, elapsed;
        double x, y; // after one update from (0, 0)
    } cases[] = {
        {2, 0, 0, -INFINITY, 1.0, 130, 657.6}, {2, 5, 0, -INFINITY, 1.0, 135, 657.6},
        {0, 0, 10, -INFINITY, 1.0, 90, 355.6}, {-1, 0, 0, 300, 1.0, 300, 189.6},
        {-1, 0, 0, 300, 0.0, 300, 0},          {0, 0, 0, -INFINITY, 0.05, 90 * 0.48, 345.6 * 0.48},
    };
    for (const auto& c : cases) {
        Alphabet a(0, 0, "ab", true);
        a.isMenuItem = true;
        a.targetY = c.targetY;
        a.xAdd = c.xAdd;
        a.yAdd = c.yAdd;
        a.forceX = c.forceX;
        a.update(c.elapsed);
        EXPECT_NEAR(a.x, c.x, 1e-9) << c.targetY << " " << c.elapsed;
        EXPECT_NEAR(a.y, c.y, 1e-9) << c.targetY << " " << c.elapsed;
        // The glyphs move with the text.
        EXPECT_NEAR(a.members[0]->y, a.y, 1e-9);
    }

    Alphabet settling(0, 0, "ab", true);
    settling.isMenuItem = true;
    settling.targetY = 2;
    for (int i = 0; i < 120; ++i)
        settling.update(1.0 / 60);
    EXPECT_NEAR(settling.y, 657.6, 0.01);
    EXPECT_NEAR(settling.x, 130, 0.01);

    Alphabet still(7, 8, "ab", true);
    still.update(1.0);
    EXPECT_EQ(still.x, 7);
    EXPECT_EQ(still.y, 8);
}

TEST_F(AlphabetTest, TheGlyphTablesAreReachableByName) {
    EXPECT_EQ(Reflect::getStatic("AlphaCharacter", "symbols").asString(), "|~#$%()*+-:;<=>@[]^_.,'!?");
    auto a = std::make_shared<Alphabet>(0, 0, "abc");
    Dynamic self{ObjectPtr(a)};
    EXPECT_EQ(Reflect::getPath(self, "lettersArray.length").asInt(), 3);
    EXPECT_TRUE(Reflect::setProperty(self, "targetY", 3));
    EXPECT_EQ(a->targetY, 3);
    EXPECT_TRUE(std::isinf(Reflect::getProperty(self, "forceX").asFloat()));
}
