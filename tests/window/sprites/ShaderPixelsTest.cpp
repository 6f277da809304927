/*
 * Draws small bitmaps through the colour swap and wiggle shaders in a real 1280 x 720 window and
 * compares single screen pixels with values worked out by hand, with a plain sprite, or with a
 * second rendering. A test hands run() a function that fills the scene; run() starts a game on
 * that scene, steps it and returns a screenshot. Sprites are scaled up by whole numbers from their
 * top left corner, so a test can compute which screen pixel shows a given texel and read near its
 * middle. The fixture holds the game and the scene, and a test that renders twice has to replace
 * both between the runs.
 */
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/BitmapData.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxSprite.h"
#include "sprites/ColorSwap.h"
#include "sprites/WiggleEffect.h"

namespace {

// Without an alpha byte, so it also serves as an expected colour in the tables; ShaderScene adds
// the opaque alpha for the camera.
constexpr uint32_t BACKGROUND = 0x404040;

// The default tolerance leaves room for rounding in the shader and in blending. The test bitmaps
// step by 16 or more per texel, so reading a neighbouring texel still fails.
bool near(uint32_t got, uint32_t want, int tol = 2) {
    return nearRgb(got, want, tol);
}

std::shared_ptr<FlxSprite> spriteOf(double x, double y, std::shared_ptr<BitmapData> bitmap,
                                    double scale = 1) {
    auto s = std::make_shared<FlxSprite>(x, y);
    s->loadGraphic(FlxGraphicAsset(FlxGraphic::fromBitmapData(std::move(bitmap), true)));
    // With the origin in the corner, scaling grows the sprite right and down from (x, y). Texel
    // (tx, ty) then starts at x + scale * tx, y + scale * ty, which the tests' pixel arithmetic
    // relies on.
    s->origin.set(0, 0);
    s->scale.set(scale, scale);
    return s;
}

// A colour, the three shifts, and what the screen shows over the grey background.
struct SwapCase {
    const char* what;
    uint32_t argb;
    double hue, saturation, brightness;
    // The sprite's own alpha, separate from the alpha byte in argb.
    double alpha;
    // The colour after blending over BACKGROUND, without alpha. Black at alpha 0.5 over 0x40 gives
    // 0x20 per channel, hence 0x202020.
    uint32_t expected;
};

// Value here means the largest channel: 0xC86432 without saturation becomes 0xC8 in all three.
// Brightness +1 doubles the channels and clips them one by one: 0xC8 stops at 0xFF while 0x64 and
// 0x32 still reach 0xC8 and 0x64, giving 0xFFC864.
const SwapCase SWAPS[] = {
    {"no shift", 0xFF1EA05A, 0, 0, 0, 1, 0x1EA05A},
    {"half a turn: red to cyan", 0xFFFF0000, 0.5, 0, 0, 1, 0x00FFFF},
    {"a third of a turn: red to green", 0xFFFF0000, 1.0 / 3, 0, 0, 1, 0x00FF00},
    {"a full turn", 0xFFFF0000, 1, 0, 0, 1, 0xFF0000},
    {"a full turn back", 0xFF3366CC, -1, 0, 0, 1, 0x3366CC},
    {"saturation -1: grey of the same value", 0xFFC86432, 0, -1, 0, 1, 0xC8C8C8},
    {"saturation +1 on grey: red of the same value", 0xFF808080, 0, 1, 0, 1, 0x800000},
    {"brightness -1: black", 0xFFC86432, 0, 0, -1, 1, 0x000000},
    {"brightness -1 keeps the alpha", 0xFFFF0000, 0, 0, -1, 0.5, 0x202020},
    {"brightness +1 doubles the value", 0xFF643219, 0, 0, 1, 1, 0xC86432},
    {"brightness +1 past white", 0xFFC86432, 0, 0, 1, 1, 0xFFC864},
    {"transparent stays transparent", 0x00FF0000, 0.5, 1, 1, 1, BACKGROUND},
};

class ShaderScene : public FlxState {
public:
    // Has to be set before the game creates the state, because create() calls it without checking
    // for an empty function.
    std::function<void(ShaderScene&)> build;
    void create() override {
        FlxG::camera->bgColor = 0xFF000000 | BACKGROUND;
        build(*this);
    }
};

struct ShaderWindow : ::testing::Test {
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<ShaderScene> scene = std::make_shared<ShaderScene>();

    void SetUp() override {
        auto& app = Application::current();
        WindowConfig config;
        config.title = "shaders";
        app.init(config, false);
        REQUIRE_WINDOW(!app.window().isNull());
        app.window().renderer().captureFrames = true;
    }
    void TearDown() override {
        // The game goes before the video it draws with. It is still null if SetUp ended early, and
        // resetting a null pointer does nothing.
        game.reset();
        Application::current().shutdownVideo();
    }
    // The build function runs inside this call, while the game is stepped, so callers may capture
    // their locals by reference. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value; a failed screenshot is recorded and the test goes on.
    Shot run(std::function<void(ShaderScene&)> build) {
        scene->build = std::move(build);
        game = std::make_unique<FlxGame>(1280, 720, [this] { return scene; });
        game->step(1.0 / 60, 2);
        Shot s;
        EXPECT_TRUE(Application::current().window().renderer().screenshot(s.px, s.w, s.h));
        EXPECT_EQ(s.w, 1280);
        return s;
    }
};

} // namespace

TEST_F(ShaderWindow, ColorSwapShiftsHueSaturationAndBrightness) {
    Shot s = run([](ShaderScene& sc) {
        for (size_t i = 0; i < std::size(SWAPS); ++i) {
            const auto& c = SWAPS[i];
            // Ten cases to a row, 100 pixels apart, each 8 texels at scale 8 and so 64 pixels
            // wide. Case 11 starts at (140, 140).
            auto sprite =
                spriteOf(40 + 100 * static_cast<double>(i % 10), 40 + 100 * static_cast<double>(i / 10),
                         std::make_shared<BitmapData>(8, 8, true, c.argb), 8);
            auto swap = std::make_shared<ColorSwap>();
            swap->set_hue(c.hue);
            swap->set_saturation(c.saturation);
            swap->set_brightness(c.brightness);
            // The swap object is local to this pass and the sprite is given just its shader, so
            // the three shifts must reach the shader through the setters.
            sprite->shader = swap->shader;
            sprite->alpha = c.alpha;
            sc.add(sprite);
        }
    });
    for (size_t i = 0; i < std::size(SWAPS); ++i) {
        const auto& c = SWAPS[i];
        // The middle of the square: 40 + 64 / 2 = 72 for the first one.
        int x = 72 + 100 * static_cast<int>(i % 10), y = 72 + 100 * static_cast<int>(i / 10);
        EXPECT_TRUE(near(s.at(x, y), c.expected)) << c.what << ": " << std::hex << s.at(x, y);
    }
}

TEST_F(ShaderWindow, OutlineLightsPixelsExactlyThreeTexelsAway) {
    // One opaque red texel at (10, 10) and one at half alpha at (3, 3), drawn four screen pixels per texel.
    auto bitmap = std::make_shared<BitmapData>(21, 21);
    bitmap->setPixel32(10, 10, 0xFFFF0000);
    // Alpha 0x80 is 128 / 255, a little over one half. Over the grey, red and green come to about
    // 0x20 and blue to 128 + 32 = 0xA0, the colour expected at the end of the test.
    bitmap->setPixel32(3, 3, 0x800000FF);
    Shot s = run([bitmap](ShaderScene& sc) {
        auto sprite = spriteOf(100, 100, bitmap, 4);
        auto swap = std::make_shared<ColorSwap>();
        swap->shader->awesomeOutline().value = {true};
        sprite->shader = swap->shader;
        sc.add(sprite);
    });
    // Reads inside the 4 x 4 block of a texel: (7, 10) is at screen (130, 142).
    auto texel = [&](int tx, int ty) { return s.at(100 + 4 * tx + 2, 100 + 4 * ty + 2); };
    struct Case {
        int x, y;
        uint32_t expected;
        const char* what;
    } cases[] = {
        {10, 10, 0xFF0000, "the opaque texel itself"},
        {7, 10, 0xFFFFFF, "three left"},
        {13, 10, 0xFFFFFF, "three right"},
        {10, 7, 0xFFFFFF, "three above"},
        {10, 13, 0xFFFFFF, "three below"},
        {8, 10, BACKGROUND, "two left"},
        {11, 10, BACKGROUND, "one right"},
        {7, 7, BACKGROUND, "three along a diagonal"},
        {10, 6, BACKGROUND, "four above"},
        {6, 3, 0xFFFFFF, "three right of the half-alpha texel"},
    };
    // The background cases are what tell an outline at exactly three texels from a filled band or
    // a square around the texel.
    for (const auto& c : cases)
        EXPECT_TRUE(near(texel(c.x, c.y), c.expected)) << c.what << ": " << std::hex << texel(c.x, c.y);
    // Just over half alpha, so the outline leaves it alone: its own colour over the background.
    EXPECT_TRUE(near(texel(3, 3), 0x2020A0, 3)) << std::hex << texel(3, 3);
}

TEST_F(ShaderWindow, WiggleAtAmplitudeZeroDrawsTheTextureUnchangedAndOpaque) {
    // Red holds the column and green the row, both times 16, so a shift by one texel changes a
    // channel by 16. The largest value, 15 * 16 = 240, still fits a byte.
    auto bitmap = std::make_shared<BitmapData>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap->setPixel32(x, y,
                               0xFF000000 | static_cast<uint32_t>(x * 16) << 16 |
                                   static_cast<uint32_t>(y * 16) << 8 | 0x80);
    Shot s = run([bitmap](ShaderScene& sc) {
        sc.add(spriteOf(100, 100, bitmap, 4));
        struct Setup {
            double x;
            std::function<void(WiggleEffect&)> apply;
        };
        // Only time moved; then every pattern with speed and frequency but no amplitude.
        std::vector<Setup> setups{{200, [](WiggleEffect& w) { w.update(0.7); }}};
        // Effect types 0 to 4 stand at x 300 to 700. With the time-only setup at 200, setup i
        // starts at 200 + 100 * i, as the comparison below assumes.
        for (int t = 0; t < 5; ++t)
            setups.push_back({300.0 + 100 * t, [t](WiggleEffect& w) {
                                  w.set_effectType(static_cast<WiggleEffectType>(t));
                                  w.set_waveSpeed(3);
                                  w.set_waveFrequency(12);
                                  w.set_waveAmplitude(0);
                                  w.update(1.3);
                              }});
        for (auto& setup : setups) {
            auto sprite = spriteOf(setup.x, 100, bitmap, 4);
            auto wiggle = std::make_shared<WiggleEffect>();
            setup.apply(*wiggle);
            sprite->shader = wiggle->shader;
            sprite->alpha = 0.5; // the effect reads the texture plainly, so this shows at full opacity
            sc.add(sprite);
            sc.add(std::make_shared<FlxSprite>()); // keeps the effect object alive through the draw
            wiggle.reset();
        }
    });
    int mismatches = 0;
    for (int i = 0; i < 6; ++i)
        for (int ty = 0; ty < 16; ++ty)
            for (int tx = 0; tx < 16; ++tx) {
                uint32_t plain = s.at(100 + 4 * tx + 2, 100 + 4 * ty + 2);
                uint32_t got = s.at(200 + 100 * i + 4 * tx + 2, 100 + 4 * ty + 2);
                if (!near(got, plain)) {
                    // Reports the first five in detail but counts them all.
                    if (++mismatches <= 5)
                        ADD_FAILURE() << "setup " << i << " texel " << tx << "," << ty << ": " << std::hex
                                      << got << " vs " << plain;
                }
            }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ShaderWindow, WavyShiftsEachColumnBySineOfItsPosition) {
    auto bitmap = std::make_shared<BitmapData>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap->setPixel32(
                x, y, 0xFF000000 | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8);
    auto wiggle = std::make_shared<WiggleEffect>();
    wiggle->set_effectType(WiggleEffectType::WAVY);
    wiggle->set_waveFrequency(10);
    wiggle->set_waveSpeed(2);
    wiggle->set_waveAmplitude(0.1);
    // Two updates show that time adds up: 0.5 + 0.5 at speed 2 gives the phase 2 used in the
    // formula below. If the second replaced the first, the phase would be 1.
    wiggle->update(0.5);
    wiggle->update(0.5);
    Shot s = run([&](ShaderScene& sc) {
        auto sprite = spriteOf(100, 100, bitmap, 4);
        sprite->shader = wiggle->shader;
        sc.add(sprite);
    });
    int checked = 0;
    // The shift is at most 0.1 * 16 = 1.6 texels, so rows 3 to 12 read between about 2.0 and 14.2
    // and never cross the texture's edge.
    for (int tx = 0; tx < 16; ++tx)
        for (int ty = 3; ty < 13; ++ty) {
            // The texture coordinate at the centre of the screen pixel read.
            double u = (4 * tx + 2.5) / 64, v = (4 * ty + 2.5) / 64;
            // For tx 0, ty 3: u is 0.039 and v 0.227, the sine of 2.39 is 0.682, so row is about
            // 4.72. Texel row 4 is expected, with green 4 * 16 = 64.
            double row = (v + 0.1 * std::sin(10 * u + 2)) * 16;
            if (std::abs(row - std::round(row)) < 0.05) continue; // too close to a texel edge to call
            uint32_t want = static_cast<uint32_t>(tx * 16) << 16 | static_cast<uint32_t>(std::floor(row) * 16)
                                                                       << 8;
            uint32_t got = s.at(100 + 4 * tx + 2, 100 + 4 * ty + 2);
            EXPECT_TRUE(near(got, want)) << tx << "," << ty << ": " << std::hex << got << " vs " << want;
            ++checked;
        }
    // Keeps the skip above from emptying the test: more than 100 of the 160 points must have been
    // compared.
    EXPECT_GT(checked, 100);
}

// Notes of four lanes on one sheet, each with its own colour swap: one draw call, and the same pixels as
// when every note has a sheet of its own and so a draw of its own.
TEST_F(ShaderWindow, LaneColoursOnOneSheetDrawInOneCallWithThePixelsOfSeparateDraws) {
    auto makeSheet = [] {
        // The top row is half transparent, so blending over the background is compared as well as
        // the colours.
        auto sheet = std::make_shared<BitmapData>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                sheet->setPixel32(x, y,
                                  (y == 0 ? 0x80000000u : 0xFF000000u) | static_cast<uint32_t>(x * 32) << 16 |
                                      static_cast<uint32_t>(y * 32) << 8 | 0x60);
        return sheet;
    };
    auto sheet = makeSheet();
    const double lanes[4][3] = {{0, 0, 0}, {0.25, -0.3, 0}, {0.5, 0.2, -0.2}, {0.8, 0, 0.4}};
    auto build = [&](bool ownSheets) {
        // ownSheets is captured by value because it is a parameter of the outer lambda and is gone
        // by the time the scene is built.
        return [&, ownSheets](ShaderScene& sc) {
            for (int i = 0; i < 16; ++i) {
                auto bitmap = ownSheets ? makeSheet() : sheet;
                auto note = spriteOf(40 + 70 * i, 300, bitmap, 6);
                auto swap = std::make_shared<ColorSwap>();
                swap->set_hue(lanes[i % 4][0]);
                swap->set_saturation(lanes[i % 4][1]);
                swap->set_brightness(lanes[i % 4][2]);
                // A single note with the outline on checks that this switch, too, stays with its
                // own note within the shared draw.
                if (i == 7) swap->shader->awesomeOutline().value = {true};
                note->shader = swap->shader;
                sc.add(note);
            }
        };
    };
    auto& renderer = Application::current().window().renderer();
    Shot together = run(build(false));
    // The notes, then the camera's composite.
    EXPECT_EQ(renderer.lastStats.drawCalls, 2);
    // Clears the old game first, since the assignment in run() would build the new one before
    // destroying it. The new scene is needed because the old one still holds the first sixteen
    // notes.
    game.reset();
    scene = std::make_shared<ShaderScene>();
    Shot apart = run(build(true));
    // Sixteen notes with a sheet each, plus the composite.
    EXPECT_EQ(renderer.lastStats.drawCalls, 17);
    ASSERT_EQ(together.px.size(), apart.px.size());
    int differ = 0;
    // Covers all the notes with a margin: they span x 40 to 1138 and y 300 to 348. The comparison
    // is exact, without the tolerance of near().
    for (int y = 290; y < 360; ++y)
        for (int x = 30; x < 1200; ++x)
            if (together.at(x, y) != apart.at(x, y) && ++differ <= 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << together.at(x, y) << " vs "
                              << apart.at(x, y);
    EXPECT_EQ(differ, 0);
    // The lanes really differ.
    EXPECT_NE(together.at(40 + 20, 330), together.at(110 + 20, 330));
}
