// Two placeholder screens switching under a real window: the wipe is visible half way through.
#include <gtest/gtest.h>

#include "window/WindowSupport.h"

#include "core/CustomFadeTransition.h"
#include "core/Main.h"
#include "core/MusicBeatState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"

namespace {

// A screen filled with one colour.
class PlainScreen : public MusicBeatState {
public:
    explicit PlainScreen(uint32_t argb = 0xFFFFFFFF) : colour(argb) {}
    uint32_t colour;
    void create() override {
        MusicBeatState::create();
        auto fill = std::make_shared<FlxSprite>(0, 0);
        fill->makeGraphic(FlxG::width, FlxG::height, colour);
        add(fill);
    }
};

TEST(FadeWindow, TheOutWipeCoversTheOldScreenFromTheTop) {
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    REQUIRE_WINDOW(!app.window().isNull());
    auto& renderer = app.window().renderer();
    renderer.captureFrames = true;
    FlxTransitionableState::skipNextTransOut = true; // the first screen shows at once
    Main::titleFactory = [] { return std::make_shared<PlainScreen>(0xFFFFFFFF); };
    auto m = Main::main();
    m->game->step(1.0 / 60, 2);

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    auto grey = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    };
    ASSERT_TRUE(renderer.screenshot(px, w, h));
    EXPECT_GT(grey(640, 10), 250);

    MusicBeatState::switchState(std::make_shared<PlainScreen>(0xFF0000FF));
    m->game->step(1.0 / 60, 21); // half of the 0.7 s wipe
    ASSERT_TRUE(renderer.screenshot(px, w, h));
    // The top is under the black area, the bottom still shows the old screen through the soft edge, and the
    // edge darkens toward the top.
    EXPECT_LT(grey(640, 10), 5);
    EXPECT_GT(grey(640, 715), 200);
    EXPECT_LT(grey(640, 300), grey(640, 600));

    m->game->step(1.0 / 60, 30); // past the end: the blue screen is in, behind its own in-wipe
    ASSERT_TRUE(renderer.screenshot(px, w, h));
    EXPECT_LT(grey(640, 700), 5);
    m->game->step(1.0 / 60, 70);
    ASSERT_TRUE(renderer.screenshot(px, w, h));
    const uint8_t* p = &px[(static_cast<size_t>(360) * w + 640) * 4];
    EXPECT_GT(p[2], 250);
    EXPECT_LT(p[0], 5);
    m->game.reset();
    app.shutdownVideo();
}

} // namespace
