#include <gtest/gtest.h>

#include "window/WindowSupport.h"

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "startup/Startup.h"

// The window as the game's own start-up opens it, the black game area and the white frame-rate counter at
// (10, 3).
TEST(Window, OpensBlackWithTheCounterInTheCorner) {
    auto& app = Application::current();
    app.meta = {};
    startGame(false);
    REQUIRE_WINDOW(!app.window().isNull());
    EXPECT_EQ(app.window().title(), "Tembrasil: VORNHALLOW");
    EXPECT_EQ(app.window().width(), 1280);
    EXPECT_EQ(app.window().height(), 720);

    app.window().renderer().captureFrames = true;
    Main::titleFactory = [] { return std::make_shared<FlxState>(); };
    auto m = Main::main();
    m->game->step(1.0 / 60, 3);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(app.window().renderer().screenshot(px, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    // Far from the counter everything is black.
    for (auto [x, y] : {std::pair{640, 360}, {1279, 719}, {0, 719}, {300, 3}}) {
        const uint8_t* p = at(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
    }
    // The counter's text is white and starts at (10, 3).
    int white = 0, leftOfCounter = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint8_t* p = at(x, y);
            bool lit = p[0] > 200 && p[1] > 200 && p[2] > 200;
            if (lit && x >= 10 && y >= 3) ++white;
            if (p[0] + p[1] + p[2] > 0 && (x < 10 || y < 3)) ++leftOfCounter;
        }
    EXPECT_GT(white, 20);
    EXPECT_EQ(leftOfCounter, 0);
    m->game.reset();
    app.shutdownVideo();
}
