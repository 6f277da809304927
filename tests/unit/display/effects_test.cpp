/*
 * Checks gradients, trails, shaders and the clearing of graphics at a state switch by their
 * results: quad corners, bitmap sizes, source text, batch counts and cache entries. Most tests
 * build an object directly and draw it to the fixture's camera, cam, whose draw list they then
 * inspect. The last one runs a whole game instead, because graphics are purged as part of a switch
 * that the game's step carries out.
 */
#include <gtest/gtest.h>

#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/display/FlxTrail.h"
#include "platform/render/FlxShader.h"
#include "platform/text/FlxGradient.h"
#include "unit/display/DisplayTestUtil.h"

using EffectsTest = DisplayTest;

TEST_F(EffectsTest, GradientIsAStretchedStripAtAnyZoom) {
    auto g = FlxGradient::createGradientFlxSprite(25600, 14400, {0xFF000000, 0xFFFFFFFF});
    EXPECT_EQ(g->width, 25600);
    EXPECT_EQ(g->height, 14400);
    ASSERT_TRUE(g->graphic);
    EXPECT_EQ(g->graphic->bitmap->width, 1);
    // The sprite is 25600 by 14400, but its bitmap is one pixel wide and at most 512 high. The
    // size on screen comes from stretching, so the memory used does not grow with it.
    EXPECT_LE(g->graphic->bitmap->height, 512);
    EXPECT_EQ(g->graphic->bitmap->getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(g->graphic->bitmap->getPixel32(0, g->graphic->bitmap->height - 1), 0xFFFFFFFFu);
    // Halfway between 0x00 and 0xFF is 127.5, which rounds up to 0x80. Alpha is 0xFF at both ends
    // and stays there.
    EXPECT_EQ(FlxGradient::colorAt({0xFF000000, 0xFFFFFFFF}, 0.5), 0xFF808080u);

    // Placed as the fade transition places it: centred, fixed on screen, covering the zoomed-out view.
    g->scrollFactor.set(0, 0);
    g->screenCenter();
    for (double zoom : {1.0, 0.5, 0.05}) {
        cam->zoom = zoom;
        DrawQuad q;
        ASSERT_TRUE(g->computeQuad(*cam, q)) << zoom;
        // Zoom works about the view centre (640, 360), and half the sprite is 12800 by 7200. At
        // zoom 0.05 the left edge is 640 - 640 = 0 and the bottom 360 + 360 = 720, so the gradient
        // just covers the view.
        EXPECT_NEAR(q.x[0], 640 - 12800 * zoom, 1e-2) << zoom;
        EXPECT_NEAR(q.y[3], 360 + 7200 * zoom, 1e-2) << zoom;
        EXPECT_FLOAT_EQ(q.v[3], 1) << zoom;
    }
}

TEST_F(EffectsTest, TrailCountsGhosts) {
    auto target = std::make_shared<FlxSprite>(0, 0);
    target->makeGraphic(10, 10);
    // A length of 3 and a delay of 2: three updates leave one ghost, and twenty more would make
    // far more than three if the length did not cap them.
    FlxTrail trail(target, {}, 3, 2, 0.15, 0.001);
    for (int frame = 0; frame < 3; ++frame) {
        target->x += 10;
        trail.update(1.0 / 60);
    }
    EXPECT_EQ(trail.ghostCount(), 1);
    for (int frame = 0; frame < 20; ++frame)
        trail.update(1.0 / 60);
    EXPECT_EQ(trail.ghostCount(), 3);
    EXPECT_EQ(trail.length(), 3);
    // The newest end of the list has the full 0.15 and each step away from it loses 0.001, so the
    // first of three is at 0.148.
    EXPECT_NEAR(trail.members.back()->alpha, 0.15, 1e-12);
    EXPECT_NEAR(trail.members.front()->alpha, 0.15 - 2 * 0.001, 1e-12);
    // The target is destroyed and the test's own reference dropped. The trail has to go on
    // updating and drawing with the ghosts it has.
    target->destroy();
    target.reset();
    trail.update(1);
    trail.draw();
    EXPECT_EQ(trail.ghostCount(), 3);
}

TEST_F(EffectsTest, ShaderParametersHeadless) {
    FlxGraphicsShader s("void main() { gl_FragColor = sampleSprite(bitmap, texCoord); }");
    EXPECT_NE(s.fragmentSource().find("uniform sampler2D bitmap;"), std::string::npos);
    EXPECT_NE(s.fragmentSource().find("void main() { gl_FragColor"), std::string::npos);
    EXPECT_NE(s.vertexSource().find("gl_Position"), std::string::npos);
    // The same class shares its source, so its program, with every instance.
    EXPECT_EQ(FlxGraphicsShader(s.fragmentSource().substr(FlxGraphicsShader::fragmentHeader().size()))
                  .fragmentSource(),
              s.fragmentSource());

    // This reference is kept on purpose while fifty more parameters are made below. Storage that
    // moved its elements as it grew would leave it dangling.
    auto& uTime = s.floatParam("uTime");
    uTime.value = {0, 0, 0};
    uTime.value[2] = 0.5;
    s.boolParam("awesomeOutline").value = {true};
    s.intParam("effectType").value = {4};
    EXPECT_EQ(s.valuesOf("uTime"), (std::vector<double>{0, 0, 0.5}));
    EXPECT_EQ(s.valuesOf("awesomeOutline"), (std::vector<double>{1}));
    EXPECT_EQ(s.valuesOf("effectType"), (std::vector<double>{4}));
    // Asking for a parameter nobody made gives an empty list, not an error.
    EXPECT_TRUE(s.valuesOf("never").empty());
    // References stay valid as more parameters are made.
    for (int i = 0; i < 50; ++i)
        s.floatParam("p" + std::to_string(i));
    EXPECT_EQ(uTime.value[2], 0.5);

    // A shaded sprite batches apart from plain ones; instances of one program with equal values join.
    auto shared = std::make_shared<FlxGraphicsShader>();
    std::vector<std::shared_ptr<FlxSprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        auto sp = std::make_shared<FlxSprite>(i * 10.0, 0);
        sp->makeGraphic(8, 8);
        // Sprites 0 and 1 are plain, 2 and 3 have separate shader objects with the same source and
        // no values set. That makes two batches: the plain pair and the shaded pair.
        if (i >= 2) sp->shader = i == 2 ? shared : std::make_shared<FlxGraphicsShader>();
        sp->draw();
        sprites.push_back(sp);
    }
    EXPECT_EQ(cam->drawList.batches.size(), 2u);
}

namespace {
// Sets up both outcomes of a purge: the picture of the added sprite is used by the state's member,
// while keep holds a second graphic through a sprite that is in no group.
struct LoadsImage : FlxState {
    std::shared_ptr<FlxSprite> keep;
    void create() override {
        auto s = std::make_shared<FlxSprite>(0, 0, displayFixture("atlas.png"));
        add(s);
        keep = std::make_shared<FlxSprite>();
        keep->makeGraphic(3, 3, 0xFF123456);
    }
};
} // namespace

TEST_F(EffectsTest, SwitchPurgesGraphicsNothingUses) {
    auto first = std::make_shared<LoadsImage>();
    FlxGame game(1280, 720, [first] { return first; });
    game.step(1.0 / 60, 2);
    EXPECT_TRUE(FlxG::bitmap.checkCache(displayFixture("atlas.png")));
    // The test still owns the old state through first, so the picture has to be released by the
    // switch itself and not by the state object being freed.
    auto kept = first->keep;
    FlxG::switchState(std::make_shared<FlxState>());
    game.step(1.0 / 60);
    // The old screen's image went with it; a graphic still held elsewhere stays.
    EXPECT_FALSE(FlxG::bitmap.checkCache(displayFixture("atlas.png")));
    EXPECT_TRUE(FlxG::bitmap.checkCache(kept->graphic->key));
    EXPECT_EQ(Application::current().window().renderer().lastStats.cameras, 1);
}
