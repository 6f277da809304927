/*
 * Checks that a text edited in place ends up identical to one built directly with its final
 * content. Each case builds a text, shows its strings one frame at a time, then adds a second text
 * with the same style lower on the same screen. The two are compared twice: bitmap against bitmap,
 * then row by row in a screenshot.
 */
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/text/FlxText.h"

namespace {

class TextPair : public FlxState {
public:
    std::shared_ptr<FlxText> changed, fresh;
    // One flat colour behind both texts lets see-through edges blend alike at either height, so
    // screen pixels can be compared directly.
    void create() override { FlxG::camera->bgColor = 0xFF304050; }
};

// The order matters: the common format comes first so that a case's style can override it, and the
// content goes in last, under the finished style.
std::shared_ptr<FlxText> styled(double y, const std::function<void(FlxText&)>& style,
                                const std::string& text) {
    auto t = std::make_shared<FlxText>(0, y, 1280, "", 20);
    t->setFormat("", 20, 0xFFFFFFFF, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE, 0xFF000000);
    style(*t);
    t->setText(text);
    return t;
}

} // namespace

// A text that changes re-draws only what changed: its pixels, in memory and on screen, are those of a text
// drawn afresh with the new content.
TEST(TextWindow, AChangedTextLooksLikeOneDrawnAfresh) {
    struct Case {
        const char* what;
        std::function<void(FlxText&)> style;
        std::vector<std::string> texts; // shown one frame each; the last is compared
    };
    auto none = [](FlxText&) {};
    const Case cases[] = {
        {"digits at both ends of a centred line",
         none,
         {"Score: 1200 | Misses: 3 | Rating: 91.25%", "Score: 1550 | Misses: 3 | Rating: 94.25%"}},
        {"several changes in a row", none, {"Score: 0", "Score: 3", "Score: 8", "Score: 5"}},
        {"a longer line moves everything", none, {"Score: 950", "Score: 1300"}},
        {"back to an earlier text", none, {"Combo: 12", "Combo: 13", "Combo: 12"}},
        {"the second of three lines",
         [](FlxText& t) { t.alignment = FlxTextAlign::LEFT; },
         {"Song: Bopeebo\nScore: 100\nMisses: 0", "Song: Bopeebo\nScore: 450\nMisses: 0"}},
        {"a wide outline", [](FlxText& t) { t.borderSize = 3; }, {"Hits: 41", "Hits: 47"}},
        {"a shadow",
         [](FlxText& t) { t.setBorderStyle(FlxTextBorderStyle::SHADOW, 0xFF000000, 2); },
         {"Hits: 41", "Hits: 47"}},
        {"a see-through border", [](FlxText& t) { t.borderColor = 0x80FF0000; }, {"Hits: 41", "Hits: 47"}},
        {"a new colour", none, {"Hits: 41", "Hits: 47"}},
    };
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    if (app.window().isNull()) GTEST_SKIP() << "no display";
    app.window().renderer().captureFrames = true;
    for (const auto& c : cases) {
        auto screen = std::make_shared<TextPair>();
        FlxGame game(1280, 720, [screen] { return screen; });
        game.step(1.0 / 60, 1);
        screen->changed = styled(100, c.style, c.texts.front());
        screen->add(screen->changed);
        // The first pass sets the string the text already holds. With "Score: 0", "3", "8", "5"
        // that makes four frames, three of them real changes.
        for (const auto& text : c.texts) {
            screen->changed->setText(text);
            // The colour changes before the step, so new content and new colour fall in the same
            // frame.
            if (std::string(c.what) == "a new colour" && text == c.texts.back())
                screen->changed->setColor(0xFFFFD000);
            game.step(1.0 / 60, 1);
        }
        screen->fresh = styled(400, c.style, c.texts.back());
        // The style callback knows nothing of a colour set during the loop, so it is carried over
        // here.
        screen->fresh->color = screen->changed->color;
        screen->add(screen->fresh);
        game.step(1.0 / 60, 1);

        const auto& a = screen->changed->graphic->bitmap;
        const auto& b = screen->fresh->graphic->bitmap;
        ASSERT_TRUE(a && b) << c.what;
        // Sizes must match first, since one height bounds the screen comparison of both texts.
        ASSERT_EQ(a->width, b->width) << c.what;
        ASSERT_EQ(a->height, b->height) << c.what;
        EXPECT_TRUE(a->pixels == b->pixels) << c.what;
        Shot s = Shot::take();
        int differ = 0;
        for (int y = 0; y < a->height; ++y)
            for (int x = 0; x < 1280; ++x)
                if (s.at(x, 100 + y) != s.at(x, 400 + y)) ++differ;
        EXPECT_EQ(differ, 0) << c.what;
    }
    app.shutdownVideo();
}
