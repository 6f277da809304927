#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/BitmapData.h"
#include "platform/display/FlxSprite.h"
#include "platform/render/FlxShader.h"
#include "platform/text/FlxText.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(MORRIK_TEST_FIXTURES) + "/display/" + name;
}

// Paints a flat colour from its uniforms; written in the older GLSL dialect the game's shaders use.
const char* TINT_SHADER = R"(
uniform vec3 uTint;
uniform bool enabled;
void main() {
    vec4 c = texture2D(bitmap, texCoord);
    gl_FragColor = enabled ? vec4(uTint * c.a, c.a) : c;
}
)";

class Scene : public FlxState {
public:
    std::shared_ptr<FlxSprite> dancer, mirror, tinted, untinted, broken;
    std::shared_ptr<FlxText> label;
    std::shared_ptr<FlxCamera> hud;

    void create() override {
        FlxG::camera->bgColor = 0xFF202020;
        hud = FlxG::cameras.add(std::make_shared<FlxCamera>(700, 400, 400, 200, 2));
        hud->bgColor = 0x00000000;

        dancer = std::make_shared<FlxSprite>(100, 100);
        dancer->setFrames(FlxAtlasFrames::fromSparrow(fixture("atlas.png"), fixture("atlas.xml")));
        dancer->animation.addByPrefix("idle", "idle", 10, false);
        dancer->animation.play("idle");
        dancer->origin.set(0, 0);
        dancer->scale.set(20, 20);
        add(dancer);

        // The rotated frame again, flipped: its marker moves to the top-right.
        mirror = std::make_shared<FlxSprite>(100, 250);
        mirror->setFrames(dancer->frames());
        mirror->animation.setFrameName("idle0001");
        mirror->origin.set(0, 0);
        mirror->scale.set(20, 20);
        mirror->flipX = true;
        add(mirror);

        label = std::make_shared<FlxText>(400, 100, 0, "HI", 64);
        label->setFormat("", 64, 0xFFFFFFFF, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE, 0xFFFF0000);
        label->borderSize = 3;
        add(label);

        auto shader = std::make_shared<FlxGraphicsShader>(TINT_SHADER);
        shader->floatParam("uTint").value = {0, 1, 0};
        shader->boolParam("enabled").value = {true};
        tinted = std::make_shared<FlxSprite>(100, 400);
        tinted->makeGraphic(60, 60, 0xFF0000FF);
        tinted->shader = shader;
        add(tinted);
        // Another instance of the same shader with nothing set: its uniforms read 0.
        untinted = std::make_shared<FlxSprite>(200, 400);
        untinted->makeGraphic(60, 60, 0xFF0000FF);
        untinted->shader = std::make_shared<FlxGraphicsShader>(TINT_SHADER);
        add(untinted);
        // A shader that does not compile draws as the default one.
        broken = std::make_shared<FlxSprite>(300, 400);
        broken->makeGraphic(60, 60, 0xFF0000FF);
        broken->shader = std::make_shared<FlxGraphicsShader>("void main() { gl_FragColor = nope; }");
        add(broken);

        // On the zoomed camera only, fixed on screen: (190, 90)-(210, 110) about the centre (200, 100).
        auto box = std::make_shared<FlxSprite>(190, 90);
        box->makeGraphic(20, 20, 0xFFFF00FF);
        box->scrollFactor.set(0, 0);
        box->cameras = {hud};
        add(box);
    }
};

bool near(uint32_t got, uint32_t want, int tol = 8) {
    return nearRgb(got, want, tol);
}

} // namespace

TEST(DisplayWindow, SceneLandsOnKnownPixels) {
    auto& app = Application::current();
    WindowConfig config;
    config.title = "scene";
    app.init(config, false);
    REQUIRE_WINDOW(!app.window().isNull());
    auto& renderer = app.window().renderer();
    renderer.captureFrames = true;

    auto scene = std::make_shared<Scene>();
    {
        FlxGame game(1280, 720, [scene] { return scene; });
        auto shoot = [&] {
            Shot s;
            EXPECT_TRUE(renderer.screenshot(s.px, s.w, s.h));
            return s;
        };
        auto expectColor = [](const Shot& s, int x, int y, uint32_t want, const char* what) {
            EXPECT_TRUE(near(s.at(x, y), want))
                << what << " at " << x << "," << y << ": " << std::hex << s.at(x, y);
        };

        // 9 frames at 10 fps: the second, rotated frame, whose top-left texel is the green marker.
        game.step(1.0 / 60, 9);
        ASSERT_EQ(scene->dancer->animation.frameName(), "idle0001");
        Shot s = shoot();
        ASSERT_EQ(s.w, 1280);
        expectColor(s, 640, 20, 0x202020, "background");
        expectColor(s, 105, 105, 0x00FF00, "rotated frame's marker");
        expectColor(s, 195, 105, 0x0000FF, "rotated frame, top-right");
        expectColor(s, 105, 155, 0x0000FF, "rotated frame, bottom-left");
        expectColor(s, 205, 105, 0x202020, "right of the 5-texel frame");
        expectColor(s, 105, 165, 0x202020, "below the 3-texel frame");

        expectColor(s, 195, 255, 0x00FF00, "flipped rotated frame's marker");
        expectColor(s, 105, 255, 0x0000FF, "flipped rotated frame, top-left");
        expectColor(s, 130, 430, 0x00FF00, "shader with its uniforms");
        expectColor(s, 230, 430, 0x0000FF, "shader with unset uniforms");
        expectColor(s, 330, 430, 0x0000FF, "broken shader drawn as the default");

        // The zoomed camera: the box doubled about the view centre, the transparent view around it.
        expectColor(s, 900, 500, 0xFF00FF, "box centre on the zoomed camera");
        expectColor(s, 882, 482, 0xFF00FF, "box corner, doubled");
        expectColor(s, 876, 500, 0x202020, "outside the box, through the transparent camera");
        expectColor(s, 1050, 550, 0x202020, "zoomed camera elsewhere");

        // Outlined text: white fill with red around it, nothing outside its box.
        int white = 0, red = 0;
        for (int y = 100; y < 100 + static_cast<int>(scene->label->height); ++y)
            for (int x = 400; x < 400 + static_cast<int>(scene->label->width); ++x) {
                uint32_t c = s.at(x, y);
                if (near(c, 0xFFFFFF, 30)) ++white;
                if (near(c, 0xFF0000, 40)) ++red;
            }
        EXPECT_GT(white, 100);
        EXPECT_GT(red, 100);

        // Later: the trimmed third frame, its yellow region offset by (1, 1) texels inside a 4 x 5 box.
        game.step(1.0 / 60, 4);
        ASSERT_EQ(scene->dancer->animation.frameName(), "idle0002");
        s = shoot();
        expectColor(s, 110, 110, 0x202020, "the trimmed frame's empty margin");
        expectColor(s, 125, 125, 0xFFFF00, "the trimmed region");
        expectColor(s, 155, 155, 0xFFFF00, "the trimmed region's far corner");
        expectColor(s, 165, 125, 0x202020, "right of the trimmed region");

        // Flash on the default camera: full white at its start, under the HUD camera's box.
        FlxG::camera->flash(0xFFFFFFFF, 1);
        game.step(1.0 / 60, 1);
        s = shoot();
        EXPECT_GT((s.at(640, 20) >> 16) & 0xFF, 0xE0u);
        expectColor(s, 900, 500, 0xFF00FF, "box over the flashing camera");
    }
    app.shutdownVideo();
}

namespace {
class Red : public FlxState {
public:
    void create() override { FlxG::camera->bgColor = 0xFFFF0000; }
};
} // namespace

// A 4:3 game area in the 16:9 window: scaled by 1.5 and centred between black bars.
TEST(DisplayWindow, GameAreaIsLetterboxed) {
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    REQUIRE_WINDOW(!app.window().isNull());
    auto& renderer = app.window().renderer();
    renderer.captureFrames = true;
    {
        FlxGame game(640, 480, [] { return std::make_shared<Red>(); });
        game.step(1.0 / 60, 2);
        Shot s;
        ASSERT_TRUE(renderer.screenshot(s.px, s.w, s.h));
        EXPECT_TRUE(near(s.at(150, 360), 0x000000)) << std::hex << s.at(150, 360);
        EXPECT_TRUE(near(s.at(170, 360), 0xFF0000)) << std::hex << s.at(170, 360);
        EXPECT_TRUE(near(s.at(1110, 700), 0xFF0000)) << std::hex << s.at(1110, 700);
        EXPECT_TRUE(near(s.at(1130, 360), 0x000000)) << std::hex << s.at(1130, 360);
    }
    FlxG::width = 1280;
    FlxG::height = 720;
    app.shutdownVideo();
}

namespace {
class Notes : public FlxState {
public:
    bool sameValues = true;
    void create() override {
        for (int i = 0; i < 10; ++i) {
            auto s = std::make_shared<FlxSprite>(20.0 + i * 30, 20);
            s->makeGraphic(20, 20, 0xFF0000FF);
            auto shader = std::make_shared<FlxGraphicsShader>(TINT_SHADER);
            shader->floatParam("uTint").value = {0, 1, sameValues ? 0.0 : i / 10.0};
            shader->boolParam("enabled").value = {true};
            s->shader = shader;
            add(s);
        }
    }
};
} // namespace

// Each sprite has its own instance, as every note has; equal values still share one draw.
TEST(DisplayWindow, ShaderInstancesWithEqualValuesShareADraw) {
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    REQUIRE_WINDOW(!app.window().isNull());
    auto& renderer = app.window().renderer();
    for (bool same : {true, false}) {
        auto state = std::make_shared<Notes>();
        state->sameValues = same;
        FlxGame game(1280, 720, [state] { return state; });
        game.step(1.0 / 60, 2);
        // The camera's content, then its composite.
        EXPECT_EQ(renderer.lastStats.drawCalls, same ? 2 : 11) << same;
        EXPECT_EQ(renderer.lastStats.batches, same ? 1 : 10) << same;
    }
    app.shutdownVideo();
}

namespace {
// Two small pictures of two colours with a marker texel each, side by side, scaled up, one smooth.
class TwoPictures : public FlxState {
public:
    std::shared_ptr<FlxSprite> left, right;
    void create() override {
        FlxG::camera->bgColor = 0xFF000000;
        auto picture = [](uint32_t fill, uint32_t marker) {
            auto b = std::make_shared<BitmapData>(4, 4, true, fill);
            b->setPixel32(0, 0, marker);
            return b;
        };
        left = std::make_shared<FlxSprite>(100, 100);
        left->loadGraphic(FlxGraphicAsset(picture(0xFFFF0000, 0xFF00FF00)));
        right = std::make_shared<FlxSprite>(300, 100);
        right->loadGraphic(FlxGraphicAsset(picture(0xFF0000FF, 0xFFFFFF00)));
        for (auto& s : {left, right}) {
            s->origin.set(0, 0);
            s->scale.set(40, 40);
            add(s);
        }
        right->antialiasing = true;
    }
};
} // namespace

// Pictures that share a texture page still draw their own pixels, with no neighbour bleeding in at the
// edges, also when smoothed; and a change to one picture's pixels shows at the next frame.
TEST(DisplayWindow, PicturesOnOneTexturePageDrawTheirOwnPixels) {
    auto& app = Application::current();
    app.init(WindowConfig{}, false);
    REQUIRE_WINDOW(!app.window().isNull());
    auto& renderer = app.window().renderer();
    renderer.captureFrames = true;
    auto scene = std::make_shared<TwoPictures>();
    {
        FlxGame game(1280, 720, [scene] { return scene; });
        game.step(1.0 / 60, 2);
        ASSERT_TRUE(scene->left->graphic->bitmap->page);
        EXPECT_EQ(scene->left->graphic->bitmap->page, scene->right->graphic->bitmap->page);
        Shot s = Shot::take();
        auto expectColor = [&](int x, int y, uint32_t want, const char* what) {
            EXPECT_TRUE(near(s.at(x, y), want, 12))
                << what << " at " << x << "," << y << ": " << std::hex << s.at(x, y);
        };
        expectColor(20, 20, 0x000000, "background");
        expectColor(120, 120, 0x00FF00, "left marker");
        expectColor(200, 200, 0xFF0000, "left fill");
        expectColor(258, 258, 0xFF0000, "left fill at its far corner");
        expectColor(262, 200, 0x000000, "right of the left picture");
        expectColor(302, 250, 0x0000FF, "right fill at its left edge, smoothed");
        expectColor(458, 250, 0x0000FF, "right fill at its right edge, smoothed");
        expectColor(400, 258, 0x0000FF, "right fill at its bottom edge, smoothed");

        scene->left->graphic->bitmap->setPixel32(3, 3, 0xFFFFFFFF);
        game.step(1.0 / 60, 1);
        s = Shot::take();
        expectColor(250, 250, 0xFFFFFF, "left's changed texel");
        expectColor(200, 200, 0xFF0000, "left fill, unchanged");
        expectColor(400, 200, 0x0000FF, "right fill, unchanged");
    }
    app.shutdownVideo();
}
