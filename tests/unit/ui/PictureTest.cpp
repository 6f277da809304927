// Pictures the widgets are made of: nine-slice composition and the checkerboard grid.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/ui/FlxGridOverlay.h"
#include "platform/ui/FlxUI9SliceSprite.h"

namespace {

// The grid reads as left, top, right and bottom cut lines, so {1, 1, 14, 14} on a 15 x 15 source
// leaves one-pixel corners at 0 and 14. In the 120 x 20 result those corners land at 0 and 119
// across and at 0 and 19 down, and the 13 px between the cuts stretches to 118 across and 18 down.
TEST(NineSlice, CornersKeepTheirPixelsWhileEdgesAndCentreStretch) {
    // A 15 x 15 source: distinct corners, a grey edge band and a white centre, grid 1, 1, 14, 14.
    auto src = std::make_shared<BitmapData>(15, 15, true, 0xFFFFFFFF);
    src->fillRect(0, 0, 15, 1, 0xFF808080);
    src->fillRect(0, 0, 1, 15, 0xFF808080);
    // The corners go in after the grey fills because the top row and left column run through three
    // of them and would paint them over.
    src->setPixel32(0, 0, 0xFFFF0000);
    src->setPixel32(14, 0, 0xFF00FF00);
    src->setPixel32(0, 14, 0xFF0000FF);
    src->setPixel32(14, 14, 0xFFFFFF00);
    auto out = FlxUISlice::compose(src, 0, 0, 15, 15, {1, 1, 14, 14}, 120, 20);
    ASSERT_EQ(out->width, 120);
    ASSERT_EQ(out->height, 20);
    EXPECT_EQ(out->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(out->getPixel32(119, 0), 0xFF00FF00u);
    EXPECT_EQ(out->getPixel32(0, 19), 0xFF0000FFu);
    EXPECT_EQ(out->getPixel32(119, 19), 0xFFFFFF00u);
    EXPECT_EQ(out->getPixel32(60, 0), 0xFF808080u) << "top edge stretched";
    EXPECT_EQ(out->getPixel32(0, 10), 0xFF808080u) << "left edge stretched";
    EXPECT_EQ(out->getPixel32(60, 10), 0xFFFFFFFFu) << "centre";
    // One region of a strip of looks (the middle 18 x 18 of 18 x 54).
    auto strip = std::make_shared<BitmapData>(18, 54, true, 0xFF000000);
    // Only rows 18 to 35 are cyan, so a slice that ignored the source offset would show black.
    strip->fillRect(0, 18, 18, 18, 0xFF00FFFF);
    auto mid = FlxUISlice::compose(strip, 0, 18, 18, 18, {6, 6, 11, 11}, 80, 20);
    EXPECT_EQ(mid->getPixel32(40, 10), 0xFF00FFFFu);
    EXPECT_EQ(mid->getPixel32(0, 0), 0xFF00FFFFu);
    // No source: a plain box of the asked size.
    auto none = FlxUISlice::compose(nullptr, 0, 0, 0, 0, {1, 1, 14, 14}, 30, 0);
    // The width is kept as asked, while a height of 0 is raised to 1.
    EXPECT_EQ(none->width, 30);
    EXPECT_EQ(none->height, 1);
    EXPECT_EQ(FlxUISlice::parse("6,6,11,11"), (std::array<int, 4>{6, 6, 11, 11}));
    EXPECT_EQ(FlxUISlice::parse("6, 6"), (std::array<int, 4>{6, 6, 0, 0}));
}

TEST(GridOverlay, RowsAlternateAndATallGridIsOneRepeatedStrip) {
    Application::current().init(WindowConfig{}, true);
    FlxG::width = 1280;
    FlxG::height = 720;
    auto cam = FlxG::cameras.reset();
    auto grid = std::dynamic_pointer_cast<FlxGridSprite>(FlxGridOverlay::create(40, 40, 360, 10240));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->width, 360);
    EXPECT_EQ(grid->height, 10240);
    // Two rows of 40 px make one full period, so the strip repeats 10240 / 80 = 128 times down the
    // grid.
    EXPECT_EQ(grid->stripHeight, 80);
    const auto& bmp = *grid->graphic->bitmap;
    EXPECT_EQ(bmp.height, 80) << "no picture of the grid's full height";
    EXPECT_EQ(bmp.getPixel32(5, 5), 0xFFE7E6E6u);
    EXPECT_EQ(bmp.getPixel32(45, 5), 0xFFD9D5D5u);
    EXPECT_EQ(bmp.getPixel32(5, 45), 0xFFD9D5D5u) << "the second row starts on the other colour";
    EXPECT_EQ(bmp.getPixel32(45, 45), 0xFFE7E6E6u);

    auto plain = FlxGridOverlay::create(10, 10, 40, 40, false, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(std::static_pointer_cast<FlxGridSprite>(plain)->stripHeight, 10)
        << "without alternation rows repeat";
    EXPECT_EQ(plain->graphic->bitmap->getPixel32(5, 5), 0xFF000000u);
    EXPECT_EQ(plain->graphic->bitmap->getPixel32(15, 5), 0xFFFFFFFFu);

    // Only the strips in view are drawn, the last one cut to the grid's height.
    grid->draw();
    EXPECT_EQ(cam->drawList.quads.size(), 9u) << "720 px of view, 80 px strips";
    cam->drawList.clear();
    // The view now starts at 10140, inside strip 126 (10080 to 10160), so only that strip and the
    // last one are in view.
    cam->scroll.y = 10240 - 100;
    grid->draw();
    ASSERT_EQ(cam->drawList.quads.size(), 2u);
    EXPECT_FLOAT_EQ(cam->drawList.quads.back().y[2], 100) << "the grid ends 100 px down the view";
    FlxG::cameras.reset();
}

} // namespace
