/*
 * Tests the geometry and motion of a single sprite: hitbox, offsets, midpoints, alpha limits,
 * movement and the quad it gives a camera. The drawing tests do not render; they ask computeQuad
 * for the four corners and compare them with values worked out by hand. Corners run top left, top
 * right, bottom left, bottom right, as they lie before any flip or turn. Offset, scale, angle,
 * scroll and zoom all meet in that quad, so a change to one of them may show up in several blocks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/FlxSprite.h"
#include "platform/render/DrawList.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

struct Corners {
    double x[4], y[4];
};

Corners corners(const FlxSprite& s, const FlxCamera& cam) {
    DrawQuad q;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(s.computeQuad(cam, q));
    Corners c{};
    for (int i = 0; i < 4; ++i)
        c.x[i] = q.x[i], c.y[i] = q.y[i];
    return c;
}

// Takes at most four points, as the index goes straight into arrays of four. The tolerance leaves
// room for rounding in the quad.
void expectCorners(const Corners& c, std::initializer_list<std::pair<double, double>> want,
                   const char* what) {
    int i = 0;
    for (auto [x, y] : want) {
        EXPECT_NEAR(c.x[i], x, 1e-4) << what << " corner " << i;
        EXPECT_NEAR(c.y[i], y, 1e-4) << what << " corner " << i;
        ++i;
    }
}

using SpriteTest = DisplayTest;

} // namespace

TEST_F(SpriteTest, GraphicSizeAndHitboxTable) {
    // A 0 for one requested side means that it follows the scale of the other; 0 for both leaves
    // the scale as it was.
    struct Case {
        const char* name;
        int frameW, frameH;
        double setW, setH;
        double scaleX, scaleY; // before setGraphicSize
        double wantScaleX, wantScaleY, wantW, wantH, wantOffX, wantOffY;
    };
    const Case cases[] = {
        // A character at scale 0.5 asks for int(301 * 0.5).
        {"301 px at 0.5", 301, 200, 150, 0, 1, 1, 150.0 / 301, 150.0 / 301, 150, 200 * 150.0 / 301, 75.5,
         (200 - 200 * 150.0 / 301) / 2},
        {"width only", 100, 50, 200, 0, 1, 1, 2, 2, 200, 100, -50, -25},
        {"height only", 100, 50, 0, 25, 1, 1, 0.5, 0.5, 50, 25, 25, 12.5},
        {"both sides", 100, 50, 50, 100, 1, 1, 0.5, 2, 50, 100, 25, -25},
        {"both 0 keeps the scale", 100, 50, 0, 0, 3, 2, 3, 2, 300, 100, -100, -25},
        {"negative scale: hitbox from |scale|", 100, 50, 0, 0, -2, 1, -2, 1, 200, 50, -50, 0},
        {"sizes truncate like ints", 100, 50, 50.9, 0, 1, 1, 0.5, 0.5, 50, 25, 25, 12.5},
    };
    for (const auto& c : cases) {
        FlxSprite s;
        s.makeGraphic(c.frameW, c.frameH);
        s.scale.set(c.scaleX, c.scaleY);
        // Sizes are cut to whole numbers first: 50.9 becomes 50, which on a 100 pixel frame is a
        // scale of exactly 0.5.
        s.setGraphicSize(c.setW, c.setH);
        EXPECT_NEAR(s.scale.x, c.wantScaleX, 1e-9) << c.name;
        EXPECT_NEAR(s.scale.y, c.wantScaleY, 1e-9) << c.name;
        // setGraphicSize leaves the hitbox alone.
        EXPECT_EQ(s.width, c.frameW) << c.name;
        // Only now does the hitbox follow the scale. A caller that leaves this out keeps the size
        // of the unscaled frame.
        s.updateHitbox();
        EXPECT_NEAR(s.width, c.wantW, 1e-9) << c.name;
        EXPECT_NEAR(s.height, c.wantH, 1e-9) << c.name;
        // The offset is half the difference between frame and hitbox: at scale 2 a 100 pixel frame
        // gives (100 - 200) / 2 = -50, at 0.5 it gives 25.
        EXPECT_NEAR(s.offset.x, c.wantOffX, 1e-9) << c.name;
        EXPECT_NEAR(s.offset.y, c.wantOffY, 1e-9) << c.name;
        // The origin stays at the centre of the unscaled frame whatever the scale is, as scaling
        // is applied about it.
        EXPECT_EQ(s.origin.x, c.frameW / 2.0) << c.name;
        EXPECT_EQ(s.origin.y, c.frameH / 2.0) << c.name;
    }
}

TEST_F(SpriteTest, CenterOffsetsAndMidpoints) {
    FlxSprite s(10, 20);
    s.makeGraphic(100, 60);
    s.width = 40;
    s.height = 20;
    // Centres the 40 by 20 hitbox in the 100 by 60 frame: (100 - 40) / 2 = 30 and (60 - 20) / 2 =
    // 20. The position is not touched.
    s.centerOffsets();
    EXPECT_EQ(s.offset.x, 30);
    EXPECT_EQ(s.offset.y, 20);
    EXPECT_EQ(s.x, 10);
    // With true the position moves by the offset as well, 10 + 30 = 40 and 20 + 20 = 40. The
    // picture is drawn at position minus offset, so it appears at (10, 20) again.
    s.centerOffsets(true);
    EXPECT_EQ(s.x, 40);
    EXPECT_EQ(s.y, 40);
    // The hitbox centre against the unscaled frame centre.
    EXPECT_EQ(s.getMidpoint().x, 40 + 20);
    EXPECT_EQ(s.getMidpoint().y, 40 + 10);
    EXPECT_EQ(s.getGraphicMidpoint().x, 40 + 50);
    EXPECT_EQ(s.getGraphicMidpoint().y, 40 + 30);

    s.screenCenter(FlxAxes::X);
    // Centring goes by the hitbox, 40 wide, and not by the frame of 100.
    EXPECT_EQ(s.x, (1280 - 40) / 2.0);
    EXPECT_EQ(s.y, 40);
    s.screenCenter();
    EXPECT_EQ(s.y, (720 - 20) / 2.0);
}

TEST_F(SpriteTest, AlphaClampsAtTheSetterAndAtDraw) {
    FlxSprite s;
    s.makeGraphic(4, 4);
    s.setAlpha(1.5);
    EXPECT_EQ(s.alpha, 1);
    s.setAlpha(-0.2);
    EXPECT_EQ(s.alpha, 0);
    // NaN fails every comparison, so a clamp has to treat it on purpose; here it ends as 0.
    s.setAlpha(std::nan(""));
    EXPECT_EQ(s.alpha, 0);
    // Written straight to the field, past the setter, and below zero at about -0.05. The draw
    // brings it back to 0.
    s.alpha = 1.0 - 7 * 0.15;
    s.draw();
    EXPECT_EQ(s.alpha, 0);
}

TEST_F(SpriteTest, MotionIsExactForConstantAcceleration) {
    FlxSprite s(0, 0);
    s.acceleration.y = 550;
    s.velocity.set(-5, -140);
    for (int i = 0; i < 12; ++i)
        s.update(1.0 / 60);
    // Twelve steps make 0.2 seconds: -28 + 11 = -17. Moving by the velocity at the start or the
    // end of each step would be off by about 0.92, far beyond the tolerance.
    EXPECT_NEAR(s.y, -140 * 0.2 + 0.5 * 550 * 0.2 * 0.2, 1e-9);
    EXPECT_NEAR(s.x, -1, 1e-9);
    EXPECT_NEAR(s.velocity.y, -140 + 550 * 0.2, 1e-9);

    // Drag slows to a stop without reversing; the limit clamps.
    FlxObject o;
    o.velocity.x = 10;
    o.drag.x = 100;
    o.update(0.05);
    EXPECT_EQ(o.velocity.x, 5);
    // Drag would take off 10 where just 5 is left, so the velocity stops at 0 and does not turn to
    // -5.
    o.update(0.1);
    EXPECT_EQ(o.velocity.x, 0);
    o.acceleration.x = 1000;
    o.maxVelocity.x = 30;
    o.update(1);
    EXPECT_EQ(o.velocity.x, 30);
}

TEST_F(SpriteTest, DrawMatrixTable) {
    // Shared by the blocks below, so a block that changes scroll or zoom puts it back at its end.
    auto camera = std::make_shared<FlxCamera>(0, 0, 100, 100);
    // Each block starts from a fresh 10 by 20 sprite at (10, 20), whose centre is (15, 30).
    auto make = [] {
        auto s = std::make_shared<FlxSprite>(10, 20);
        s->makeGraphic(10, 20);
        return s;
    };
    {
        auto sp = make();
        FlxSprite& s = *sp;
        expectCorners(corners(s, *camera), {{10, 20}, {20, 20}, {10, 40}, {20, 40}}, "plain");
        // The offset is subtracted: 10 - 3 = 7 and 20 - 4 = 16.
        s.offset.set(3, 4);
        expectCorners(corners(s, *camera), {{7, 16}, {17, 16}, {7, 36}, {17, 36}}, "offset");
    }
    {
        // Scale about the origin: the centre by default, the corner when moved there.
        auto sp = make();
        FlxSprite& s = *sp;
        // The half size of 5 by 10 doubles about (15, 30), giving x from 5 to 25 and y from 10 to
        // 50.
        s.scale.set(2, 2);
        expectCorners(corners(s, *camera), {{5, 10}, {25, 10}, {5, 50}, {25, 50}}, "scale about the centre");
        s.origin.set(0, 0);
        expectCorners(corners(s, *camera), {{10, 20}, {30, 20}, {10, 60}, {30, 60}},
                      "scale about the corner");
    }
    {
        // 90 degrees turns clockwise on screen about the origin (15, 30).
        auto sp = make();
        FlxSprite& s = *sp;
        // The top left corner lies at (-5, -10) from the origin. With y pointing down, a clockwise
        // quarter turn makes that (10, -5), which is (25, 25) on screen.
        s.angle = 90;
        expectCorners(corners(s, *camera), {{25, 25}, {25, 35}, {5, 25}, {5, 35}}, "angle 90");
    }
    {
        // A flip mirrors inside the source box: corners swap, texture coordinates stay with the source.
        auto sp = make();
        FlxSprite& s = *sp;
        s.flipX = true;
        DrawQuad q;
        ASSERT_TRUE(s.computeQuad(*camera, q));
        EXPECT_EQ(q.x[0], 20);
        EXPECT_EQ(q.x[1], 10);
        EXPECT_EQ(q.u[0], 0);
        EXPECT_EQ(q.u[1], 1);
    }
    {
        auto sp = make();
        FlxSprite& s = *sp;
        camera->scroll.set(5, 8);
        expectCorners(corners(s, *camera), {{5, 12}, {15, 12}, {5, 32}, {15, 32}}, "scrolled");
        s.scrollFactor.set(0, 0);
        expectCorners(corners(s, *camera), {{10, 20}, {20, 20}, {10, 40}, {20, 40}}, "scrollFactor 0");
        // Half of the horizontal scroll of 5 applies: 10 - 2.5 = 7.5. The vertical factor is 1, so
        // y moves by the full 8.
        s.scrollFactor.set(0.5, 1);
        expectCorners(corners(s, *camera), {{7.5, 12}, {17.5, 12}, {7.5, 32}, {17.5, 32}},
                      "scrollFactor 0.5");
        camera->scroll.set(0, 0);
    }
    {
        // Zoom works about the view centre (50, 50), objects fixed on screen included.
        auto sp = make();
        FlxSprite& s = *sp;
        s.scrollFactor.set(0, 0);
        // The distance from the centre is halved: 50 + (10 - 50) * 0.5 = 30 and 50 + (20 - 50) *
        // 0.5 = 35.
        camera->zoom = 0.5;
        expectCorners(corners(s, *camera), {{30, 35}, {35, 35}, {30, 45}, {35, 45}}, "zoom 0.5");
        camera->zoom = 2;
        s.setPosition(40, 40);
        expectCorners(corners(s, *camera), {{30, 30}, {50, 30}, {30, 70}, {50, 70}}, "zoom 2");
        camera->zoom = 1;
    }
    {
        // The clip rectangle is in source coordinates and applies before the flip: the bottom 5 rows of
        // the source, drawn flipped, land at the top.
        auto sp = make();
        FlxSprite& s = *sp;
        // Rows 15 to 20 of the source: drawn from 20 + 15 = 35 down to 40, with v starting at 15 /
        // 20 = 0.75.
        s.clipRect = FlxRect(0, 15, 10, 5);
        DrawQuad q;
        ASSERT_TRUE(s.computeQuad(*camera, q));
        EXPECT_EQ(q.y[0], 35);
        EXPECT_EQ(q.y[2], 40);
        EXPECT_FLOAT_EQ(q.v[0], 0.75f);
        // The flip mirrors y about the centre at 30, so 35 becomes 25 and 40 becomes 20, while v
        // still names the same source rows.
        s.flipY = true;
        ASSERT_TRUE(s.computeQuad(*camera, q));
        EXPECT_EQ(q.y[0], 25);
        EXPECT_EQ(q.y[2], 20);
        EXPECT_FLOAT_EQ(q.v[0], 0.75f);
        EXPECT_FLOAT_EQ(q.v[2], 1.0f);
        // Starts at row 30 of a frame 20 high, so nothing is left to draw and no quad is made.
        s.clipRect = FlxRect(0, 30, 10, 5);
        EXPECT_FALSE(s.computeQuad(*camera, q));
    }
    {
        // Off the camera nothing is queued.
        auto sp = make();
        FlxSprite& s = *sp;
        s.x = 200;
        DrawQuad q;
        EXPECT_FALSE(s.computeQuad(*camera, q));
    }
}

TEST_F(SpriteTest, HugeSolidFillsAreOneStretchedPixel) {
    FlxSprite s;
    // At four bytes a pixel a bitmap of this size would take about 1.5 GB. One pixel is stored and
    // stretched, while the frame still reports the size that was asked for.
    s.makeGraphic(25600, 14800, 0xFF000000);
    EXPECT_EQ(s.frameWidth, 25600);
    EXPECT_EQ(s.width, 14800 > 0 ? 25600 : 0);
    ASSERT_TRUE(s.graphic);
    EXPECT_EQ(s.graphic->bitmap->width, 1);
    EXPECT_EQ(s.graphic->bitmap->height, 1);
    // Same size and colour share the cached graphic.
    FlxSprite t;
    t.makeGraphic(25600, 14800, 0xFF000000);
    // Compares the pointers, so this is the same graphic and not an equal copy.
    EXPECT_EQ(s.graphic, t.graphic);
}
