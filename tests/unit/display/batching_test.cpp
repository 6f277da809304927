/*
 * Checks how sprite draws are grouped into batches, what each quad carries, and how many draw
 * calls result. The drawing tests put sprites into the draw list of the fixture's camera and read
 * back its batches and quads; a test that runs several rounds on that camera clears the list
 * between them. The rule tested is that neighbouring draws share a batch while texture or page,
 * filtering, program and plain uniforms agree, whereas declared sprite values travel with each
 * quad and may differ. Other tests compare shader text, hand a list straight to the null renderer,
 * or read a shader's sprite values without drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/FlxSprite.h"
#include "platform/render/FlxShader.h"
#include "platform/render/Renderer.h"
#include "sprites/ColorSwap.h"
#include "unit/display/DisplayTestUtil.h"

using BatchingTest = DisplayTest;

namespace {
// The body serves both ways of passing uTint: built alone it is a plain uniform, built with
// TINT_PER_SPRITE it is read from the quad's values.
const std::string TINT = R"(uniform vec3 uTint;
void main() { gl_FragColor = vec4(uTint, 1.0) * sampleSprite(bitmap, texCoord).a; }
)";
const std::vector<SpriteValue> TINT_PER_SPRITE = {{"uTint", SpriteValue::Kind::Float, 3}};
} // namespace

// Two sprites on one texture, the second set up by the case: one batch or two.
TEST_F(BatchingTest, SpritesJoinABatchWhenOnlyTheirSpriteValuesDiffer) {
    // setUp changes two otherwise equal sprites before they are drawn, and batches is the count
    // expected after both draws.
    struct Case {
        const char* what;
        std::function<void(FlxSprite&, FlxSprite&)> setUp;
        size_t batches;
    };
    // Each call makes a separate shader instance. The ColorSwap is gone on return, but the
    // returned pointer keeps its shader alive.
    auto swapOf = [](double hue) {
        auto s = std::make_shared<ColorSwap>();
        s->set_hue(hue);
        return s->shader;
    };
    const Case cases[] = {
        {"plain sprites", [](FlxSprite&, FlxSprite&) {}, 1},
        {"colour swaps with other values",
         [&](FlxSprite& a, FlxSprite& b) {
             a.shader = swapOf(0.25);
             b.shader = swapOf(0.5);
         },
         1},
        {"one with the outline on",
         [&](FlxSprite& a, FlxSprite& b) {
             a.shader = swapOf(0);
             auto s = swapOf(0);
             // The outline flag is a sprite value like the hue, so turning it on for one sprite
             // does not split the batch.
             s->boolParam("awesomeOutline").value = {true};
             b.shader = s;
         },
         1},
        {"a plain sprite and a shaded one", [&](FlxSprite&, FlxSprite& b) { b.shader = swapOf(0); }, 2},
        {"uniforms that differ",
         [](FlxSprite& a, FlxSprite& b) {
             auto s = std::make_shared<FlxGraphicsShader>(TINT),
                  t = std::make_shared<FlxGraphicsShader>(TINT);
             // A batch is drawn with one set of uniforms, so red on one sprite and green on the
             // other need two batches although the text is the same.
             s->floatParam("uTint").value = {1, 0, 0};
             t->floatParam("uTint").value = {0, 1, 0};
             a.shader = s, b.shader = t;
         },
         2},
        {"uniforms that agree",
         [](FlxSprite& a, FlxSprite& b) {
             auto s = std::make_shared<FlxGraphicsShader>(TINT),
                  t = std::make_shared<FlxGraphicsShader>(TINT);
             s->floatParam("uTint").value = {1, 0, 0};
             t->floatParam("uTint").value = {1, 0, 0};
             t->floatParam("unset"); // made but empty reads as unset
             a.shader = s, b.shader = t;
         },
         1},
        {"the same text as sprite values",
         [](FlxSprite& a, FlxSprite& b) {
             // The values differ just as in the uniforms case above, but here uTint is declared as
             // a sprite value, so each quad brings its own and one batch is enough.
             auto s = std::make_shared<FlxGraphicsShader>(TINT, "", TINT_PER_SPRITE);
             auto t = std::make_shared<FlxGraphicsShader>(TINT, "", TINT_PER_SPRITE);
             s->floatParam("uTint").value = {1, 0, 0};
             t->floatParam("uTint").value = {0, 1, 0};
             a.shader = s, b.shader = t;
         },
         1},
        {"a colour swap with a uniform of its own set",
         [&](FlxSprite& a, FlxSprite& b) {
             a.shader = swapOf(0);
             auto s = swapOf(0);
             // uExtra is not among the declared sprite values, so it counts as a uniform. One
             // shader has it set and the other does not, which splits the batch.
             s->floatParam("uExtra").value = {1};
             b.shader = s;
         },
         2},
        {"other programs",
         [&](FlxSprite& a, FlxSprite& b) {
             a.shader = swapOf(0);
             b.shader = std::make_shared<FlxGraphicsShader>(TINT);
         },
         2},
        {"other filtering", [](FlxSprite&, FlxSprite& b) { b.antialiasing = true; }, 2},
    };
    // Both sprites load this one graphic, so a split in the cases below never comes from the
    // texture.
    auto sheet = FlxGraphic::fromRectangle(8, 8, 0xFFFFFFFF, true, "sheet");
    for (auto& c : cases) {
        // The cases share the camera, so batches left from the last one would be counted again.
        // The sprites are new each round and carry no shader or filtering over.
        cam->drawList.clear();
        FlxSprite a(0, 0), b(20, 0);
        a.loadGraphic(FlxGraphicAsset(sheet));
        b.loadGraphic(FlxGraphicAsset(sheet));
        c.setUp(a, b);
        a.draw();
        b.draw();
        EXPECT_EQ(cam->drawList.batches.size(), c.batches) << c.what;
        // A lost quad could still leave the right number of batches, so the quads are counted too.
        EXPECT_EQ(cam->drawList.quads.size(), 2u) << c.what;
    }
}

// Four sprites with different values must land in one batch without mixing them up. Slots 0 to 3
// hold hue, saturation, brightness and the outline flag: lane 2 gives 0.5, -0.2, 0.4, 0 and lane 3
// gives 0.75, -0.3, 0.6, 1.
TEST_F(BatchingTest, EachQuadCarriesItsOwnSpriteValues) {
    auto sheet = FlxGraphic::fromRectangle(8, 8, 0xFFFFFFFF, true, "sheet");
    std::vector<std::shared_ptr<FlxSprite>> notes;
    std::vector<ColorSwapPtr> swaps;
    for (int lane = 0; lane < 4; ++lane) {
        auto s = std::make_shared<FlxSprite>(lane * 10.0, 0);
        s->loadGraphic(FlxGraphicAsset(sheet));
        auto swap = std::make_shared<ColorSwap>();
        swap->set_hue(lane / 4.0);
        swap->set_saturation(-lane / 10.0);
        swap->set_brightness(lane / 5.0);
        if (lane == 3) swap->shader->awesomeOutline().value = {true};
        s->shader = swap->shader;
        s->draw();
        notes.push_back(s);
        swaps.push_back(swap);
    }
    // Values written after a draw show at the next one.
    swaps[0]->set_hue(0.9);
    // This adds a fifth quad for the first sprite. The loop below still expects hue 0 in quad 0,
    // which shows that values are fixed when the sprite is drawn and a later write does not reach
    // back.
    notes[0]->draw();
    ASSERT_EQ(cam->drawList.batches.size(), 1u);
    ASSERT_EQ(cam->drawList.quads.size(), 5u);
    for (int lane = 0; lane < 4; ++lane) {
        const float* v = cam->drawList.quads[static_cast<size_t>(lane)].values;
        EXPECT_FLOAT_EQ(v[0], static_cast<float>(lane / 4.0)) << lane;
        EXPECT_FLOAT_EQ(v[1], static_cast<float>(-lane / 10.0)) << lane;
        EXPECT_FLOAT_EQ(v[2], static_cast<float>(lane / 5.0)) << lane;
        EXPECT_FLOAT_EQ(v[3], lane == 3 ? 1.0f : 0.0f) << lane;
    }
    EXPECT_FLOAT_EQ(cam->drawList.quads[4].values[0], 0.9f);
    // A short value array reads zeros after its end.
    swaps[1]->shader->uTime().value = {0.5};
    // Lane 1 drew 0.25, -0.1, 0.2 before. With one number left in the array the new quad must read
    // 0.5, 0, 0, so neither the old saturation nor the old brightness may linger.
    notes[1]->draw();
    const float* last = cam->drawList.quads.back().values;
    EXPECT_FLOAT_EQ(last[0], 0.5f);
    EXPECT_FLOAT_EQ(last[1], 0.0f);
    EXPECT_FLOAT_EQ(last[2], 0.0f);
}

TEST_F(BatchingTest, ShaderInstancesShareTheirProgramText) {
    ColorSwap a, b;
    EXPECT_EQ(a.shader->source(), b.shader->source());
    // Comparing addresses is stricter than comparing text: both instances must return the same
    // string object, not equal copies.
    EXPECT_EQ(&a.shader->fragmentSource(), &b.shader->fragmentSource());
    // Equal bodies made separately come to the same program too.
    FlxGraphicsShader x(TINT), y(TINT), z(TINT, "", TINT_PER_SPRITE);
    EXPECT_EQ(x.source(), y.source());
    // The body is the same, but declaring uTint as a sprite value changes the generated text, so z
    // must not pass for the same program as x.
    EXPECT_NE(x.source(), z.source());
    // The sprite values are declared for the body under their names, and handed on by the vertex stage.
    EXPECT_NE(z.fragmentSource().find("#define uTint (spriteValues.xyz)"), std::string::npos);
    EXPECT_NE(z.vertexSource().find("spriteValues = spriteValuesIn;"), std::string::npos);
    // Without sprite values nothing is inserted: the fragment text is exactly the header followed
    // by the body.
    EXPECT_EQ(x.fragmentSource(), FlxGraphicsShader::fragmentHeader() + TINT);
}

// The null renderer counts the calls the GL one makes: a batch each, the effect overlays, the composite.
TEST(NullRenderer, CountsDrawCallsAsGLWould) {
    auto tex = std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF);
    auto empty = std::make_shared<BitmapData>(0, 0);
    // calls is what drawCamera alone should cost; the overlay text drawn in the loop is added at
    // the check.
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<BitmapData>> batches;
        double flash, fade;
        int width;
        int calls;
    };
    // The sum is one call per batch with pixels, one for flash and fade together, and one for the
    // composite. One batch with both effects gives 1 + 1 + 1 = 3, and a camera of width 0 gives 0
    // even with a batch and a flash.
    const Case cases[] = {
        {"nothing drawn: the composite alone", {}, 0, 0, 100, 1},
        {"two batches", {tex, tex}, 0, 0, 100, 3},
        {"a batch without pixels is skipped", {tex, empty, nullptr}, 0, 0, 100, 2},
        {"flash and fade share one call", {tex}, 0.5, 0.5, 100, 3},
        {"a fade alone", {}, 0, 1, 100, 2},
        {"a camera of no size draws nothing", {tex}, 1, 0, 0, 0},
    };
    for (auto& c : cases) {
        DrawList list;
        for (auto& b : c.batches) {
            DrawQuad q;
            // The third field alternates between false and true, so two neighbouring batches on
            // the same texture still differ.
            list.batches.push_back(DrawBatch{b, nullptr, list.batches.size() % 2 == 1, 0, 1});
            list.quads.push_back(q);
        }
        CameraView view;
        view.width = c.width;
        view.height = 100;
        view.flashColor = 0xFFFFFFFF;
        view.flashAlpha = c.flash;
        view.fadeColor = 0xFF000000;
        view.fadeAlpha = c.fade;
        NullRenderer r;
        r.beginFrame(100, 100, 100, 100);
        r.drawCamera(view, list);
        r.drawOverlayText("FPS: 60", 0, 0, 0xFFFFFF, 12);
        r.endFrame();
        // The overlay text costs one call of its own outside the camera: two batches come to 3 + 1
        // = 4, and the camera of no size still leaves 1.
        EXPECT_EQ(r.lastStats.drawCalls, c.calls + 1) << c.what;
    }
}

// Sprites of different pictures, the second set up by the case: small plain pictures share a texture page
// and so one batch, which the null renderer counts as one draw call.
TEST_F(BatchingTest, SmallPicturesShareATexturePageAndJoinOneBatch) {
    // bw and bh size the second picture, and batches is the count for the two pictures as a pair;
    // the loop draws the first one a second time.
    struct Case {
        const char* what;
        int bw, bh;
        std::function<void(FlxSprite&)> setUp;
        size_t batches;
    };
    const Case cases[] = {
        {"two small pictures", 30, 20, [](FlxSprite&) {}, 1},
        {"a picture too large for a page", 600, 20, [](FlxSprite&) {}, 2},
        {"a shaded one", 30, 20, [](FlxSprite& b) { b.shader = std::make_shared<ColorSwap>()->shader; }, 2},
        {"other filtering", 30, 20, [](FlxSprite& b) { b.antialiasing = true; }, 2},
    };
    for (auto& c : cases) {
        cam->drawList.clear();
        FlxSprite a(0, 0), b(100, 0);
        a.loadGraphic(FlxGraphicAsset(std::make_shared<BitmapData>(8, 8, true, 0xFFFF0000)));
        b.loadGraphic(FlxGraphicAsset(std::make_shared<BitmapData>(c.bw, c.bh, true, 0xFF00FF00)));
        c.setUp(b);
        a.draw();
        b.draw();
        // Returning to the first sprite shows that draw order is kept: if the second needs its own
        // batch, the third draw cannot rejoin the first, giving 3 batches rather than 2. On a
        // shared page all three stay in one.
        a.draw();
        EXPECT_EQ(cam->drawList.batches.size(), c.batches == 1 ? 1u : 3u) << c.what;
        CameraView view;
        view.width = 1280, view.height = 720;
        // No effect is set on the view, so the calls are the composite plus the batches: 1 + 1 = 2
        // when shared, 1 + 3 = 4 when split.
        EXPECT_EQ(drawCallsFor(view, cam->drawList), 1 + static_cast<int>(cam->drawList.batches.size()))
            << c.what;
    }
}

// On its page a picture keeps its own pixels, size and texture coordinates within its place; one that
// changes its size leaves the page and draws alone from then on.
TEST_F(BatchingTest, APagedPictureKeepsItsPlaceUntilItsSizeChanges) {
    auto one = std::make_shared<BitmapData>(10, 10, true, 0xFFFF0000);
    auto two = std::make_shared<BitmapData>(10, 10, true, 0xFF0000FF);
    FlxSprite a(0, 0), b(50, 0);
    a.loadGraphic(FlxGraphicAsset(one));
    b.loadGraphic(FlxGraphicAsset(two));
    a.draw();
    b.draw();
    ASSERT_EQ(cam->drawList.batches.size(), 1u);
    auto& first = *one;
    auto& second = *two;
    // Two null pages would also compare equal, so the first must be known to exist before the
    // pages are compared.
    ASSERT_TRUE(first.page);
    EXPECT_EQ(first.page, second.page);
    EXPECT_EQ(first.width, 10);
    EXPECT_EQ(first.getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_NE(first.pageX, second.pageX);
    // Each quad covers its own picture's place, inside the border.
    for (int i = 0; i < 2; ++i) {
        const BitmapData& bmp = i == 0 ? first : second;
        const DrawQuad& q = cam->drawList.quads[static_cast<size_t>(i)];
        // Multiplying by the page size turns coordinates back into texels. A border of one texel
        // puts the left edge at pageX + 1, and a picture 10 wide ends at pageX + 11.
        EXPECT_FLOAT_EQ(q.u[0] * TexturePage::SIZE, static_cast<float>(bmp.pageX + 1)) << i;
        EXPECT_FLOAT_EQ(q.u[1] * TexturePage::SIZE, static_cast<float>(bmp.pageX + 11)) << i;
        EXPECT_FLOAT_EQ(q.v[2] * TexturePage::SIZE, static_cast<float>(bmp.pageY + 11)) << i;
    }

    // A text grows: its picture changes size.
    second.width = 12;
    // The buffer holds four bytes per pixel, so it has to follow the new width: 12 * 10 * 4 = 480
    // bytes.
    second.pixels.resize(12 * 10 * 4);
    ++second.version;
    cam->drawList.clear();
    a.draw();
    b.draw();
    EXPECT_FALSE(second.page);
    EXPECT_EQ(cam->drawList.batches.size(), 2u);
    cam->drawList.clear();
    // Going back to the old width does not win back the old place.
    second.width = 10;
    b.draw();
    EXPECT_FALSE(second.page); // placed once only
}

// The sprite values as each draw reads them, while parameters are made, changed and copied between draws:
// whatever the shader held before, a draw reads what it holds now.
TEST(ShaderSpriteValues, EachDrawReadsTheParametersAsTheyNowStand) {
    // Slots follow the order of declaration: uPair takes 0 and 1, uCount takes 2 and uOn takes 3.
    const std::vector<SpriteValue> values = {{"uPair", SpriteValue::Kind::Float, 2},
                                             {"uCount", SpriteValue::Kind::Int, 1},
                                             {"uOn", SpriteValue::Kind::Bool, 1}};
    FlxGraphicsShader shader(TINT, "", values);
    // The steps run in order on one shader, so each want includes what earlier steps left behind.
    struct Step {
        const char* what;
        std::function<void(FlxShader&)> change;
        float want[4];
    };
    const Step steps[] = {
        {"nothing set", [](FlxShader&) {}, {0, 0, 0, 0}},
        {"a value made after a draw",
         [](FlxShader& s) {
             s.floatParam("uPair").value = {0.5, 0.25};
         },
         {0.5f, 0.25f, 0, 0}},
        {"a value held under another kind",
         [](FlxShader& s) { s.floatParam("uCount").value = {3}; },
         {0.5f, 0.25f, 3, 0}},
        {"a flag", [](FlxShader& s) { s.boolParam("uOn").value = {true}; }, {0.5f, 0.25f, 3, 1}},
        {"a value shortened in place", [](FlxShader& s) { s.floatParam("uPair").value = {1}; }, {1, 0, 3, 1}},
        {"the declared kind made too, which wins",
         [](FlxShader& s) { s.intParam("uCount").value = {7}; },
         {1, 0, 7, 1}},
        {"an unrelated parameter made",
         [](FlxShader& s) { s.floatParam("uOther").value = {9}; },
         {1, 0, 7, 1}},
        {"a flag emptied", [](FlxShader& s) { s.boolParam("uOn").value.clear(); }, {1, 0, 7, 0}},
    };
    for (const auto& step : steps) {
        step.change(shader);
        // No step expects -1, so a slot that writeSpriteValues leaves untouched fails the check.
        float out[ShaderSource::MAX_SPRITE_VALUES] = {-1, -1, -1, -1};
        shader.writeSpriteValues(out);
        for (int k = 0; k < ShaderSource::MAX_SPRITE_VALUES; ++k)
            EXPECT_FLOAT_EQ(out[k], step.want[k]) << step.what << ", value " << k;
    }

    // A copy reads its own parameters, not those of the shader it was copied from.
    auto copy = std::make_unique<FlxGraphicsShader>(shader);
    copy->floatParam("uPair").value = {2, 4};
    // Both shaders are changed after the copy and before either is read, so a parameter still
    // shared between them would show up in one of the results.
    shader.floatParam("uPair").value = {6};
    float fromCopy[4], fromShader[4];
    copy->writeSpriteValues(fromCopy);
    shader.writeSpriteValues(fromShader);
    EXPECT_FLOAT_EQ(fromCopy[0], 2);
    EXPECT_FLOAT_EQ(fromCopy[1], 4);
    EXPECT_FLOAT_EQ(fromShader[0], 6);
    EXPECT_FLOAT_EQ(fromShader[1], 0);
    // Assigned over, a shader reads the parameters it was given.
    *copy = shader;
    // The copy must now give 6, the value held at the assignment: not its own earlier 2, nor the 8
    // written to the source afterwards.
    shader.floatParam("uPair").value = {8};
    copy->writeSpriteValues(fromCopy);
    EXPECT_FLOAT_EQ(fromCopy[0], 6);
}
