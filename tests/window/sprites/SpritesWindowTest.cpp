// The pack's characters dancing and singing, both health icons and a line of each bitmap-font style,
// drawn by the real renderer. Set MORRIK_SHOT_DIR to keep the screenshots for a look.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/assets/Assets.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGraphic.h"
#include "platform/util/FileSystem.h"
#include "sprites/Alphabet.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {

// Plain RGB with no alpha: create() adds the opaque byte for the camera, while the screenshot
// checks compare against these 24 bits as they are.
constexpr uint32_t BACKGROUND = 0x303848;

// The pointers stay public so the test can drive animations and read positions after create() has
// built the scene.
class SpriteStage : public FlxState {
public:
    std::vector<std::shared_ptr<Character>> cast;
    std::shared_ptr<Boyfriend> bf;
    std::shared_ptr<HealthIcon> playerIcon, opponentIcon;
    std::shared_ptr<Alphabet> bold, normal;
    std::shared_ptr<FlxCamera> hud;

    void create() override {
        FlxG::camera->bgColor = 0xFF000000 | BACKGROUND;
        FlxG::camera->zoom = 0.5;
        hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
        // Zero alpha keeps this upper camera clear, so the zoomed world under it stays visible
        // around the icons and text.
        hud->bgColor = 0;

        // Zoomed out about the view centre, the world from (-640, -360) to (1920, 1080) shows.
        const char* names[] = {"gf", "pastgf", "dad", "dudizor", "soul2"};
        // Characters stand 430 world units apart, or 215 screen pixels at half zoom. The first
        // lands at screen x (-620 - 640) * 0.5 + 640 = 10, and bf, placed where the loop leaves x
        // at 1530, at 1085.
        double x = -620;
        for (const char* name : names) {
            auto c = std::make_shared<Character>(x, -240, name);
            cast.push_back(c);
            add(c);
            x += 430;
        }
        bf = std::make_shared<Boyfriend>(x, -240, "bf");
        cast.push_back(bf);
        add(bf);

        opponentIcon = std::make_shared<HealthIcon>("dad");
        opponentIcon->setPosition(40, 520);
        playerIcon = std::make_shared<HealthIcon>("bf", true);
        playerIcon->setPosition(200, 520);
        bold = std::make_shared<Alphabet>(380, 480, "Bold (text) 123!", true);
        normal = std::make_shared<Alphabet>(380, 570, "Normal text, (42)?", false);
        for (std::shared_ptr<FlxSprite> s :
             {std::static_pointer_cast<FlxSprite>(opponentIcon),
              std::static_pointer_cast<FlxSprite>(playerIcon), std::static_pointer_cast<FlxSprite>(bold),
              std::static_pointer_cast<FlxSprite>(normal)}) {
            // On the HUD camera alone these sprites keep zoom 1, so their world and screen
            // coordinates agree; the checks below count on that.
            s->setCameras({hud});
            add(s);
        }
    }
};

// A sprite's drawn box on a camera zoomed about the view centre.
void screenBox(const FlxSprite& s, double zoom, double box[4]) {
    double left = s.x - s.offset.x, top = s.y - s.offset.y;
    box[0] = (left - 640) * zoom + 640;
    box[1] = (top - 360) * zoom + 360;
    // Frame size times scale is used, and fabs keeps the box's right edge right of its left when a
    // negative scale mirrors the sprite.
    box[2] = box[0] + s.frameWidth * std::fabs(s.scale.x) * zoom;
    box[3] = box[1] + s.frameHeight * std::fabs(s.scale.y) * zoom;
}

} // namespace

TEST(SpritesWindow, CharactersIconsAndBitmapTextDraw) {
    PackWindow window("sprites");
    REQUIRE_WINDOW(window.open());

    // Declared outside the inner block, the stage outlives the game and can be inspected through
    // this pointer while the game runs it.
    auto stage = std::make_shared<SpriteStage>();
    {
        FlxGame game(1280, 720, [stage] { return stage; });
        auto shoot = [] { return Shot::take(); };
        auto expectDrawn = [&](const Shot& s, const FlxSprite& spr, double zoom, int minPixels,
                               const char* what) {
            double b[4];
            screenBox(spr, zoom, b);
            EXPECT_GT(s.differing(b[0], b[1], b[2], b[3], BACKGROUND, 60), minPixels) << what;
        };
        // A text's glyphs, on the unzoomed camera.
        auto expectText = [&](const Shot& s, const Alphabet& text, int minPixels, const char* what) {
            // Counts add up glyph by glyph, so pixels where two glyph boxes overlap count twice;
            // empty slots are skipped.
            int n = 0;
            for (auto& g : text.members)
                if (g)
                    n += s.differing(g->x - g->offset.x, g->y - g->offset.y, g->x - g->offset.x + g->width,
                                     g->y - g->offset.y + g->height, BACKGROUND, 60);
            EXPECT_GT(n, minPixels) << what;
        };

        // The idle and first dance frames, then the same a beat later.
        game.step(1.0 / 60, 2);
        ASSERT_EQ(stage->cast[0]->animation.name(), "danceRight");
        Shot dancing = shoot();
        ASSERT_EQ(dancing.w, 1280);
        // Half zoom maps this pixel to world (640, 1040), a spot expected to be clear on both
        // cameras, so it must match the background exactly.
        EXPECT_EQ(dancing.at(640, 700), BACKGROUND);
        for (auto& c : stage->cast)
            expectDrawn(dancing, *c, 0.5, 2000, c->curCharacter.c_str());
        expectDrawn(dancing, *stage->playerIcon, 1, 3000, "player icon");
        expectDrawn(dancing, *stage->opponentIcon, 1, 3000, "opponent icon");
        expectText(dancing, *stage->bold, 3000, "bold text");
        expectText(dancing, *stage->normal, 2000, "normal text");

        // No song runs here, so the test calls dance() itself; gf should go from danceRight to
        // danceLeft.
        for (auto& c : stage->cast)
            c->dance();
        game.step(1.0 / 60, 6);
        EXPECT_EQ(stage->cast[0]->animation.name(), "danceLeft");
        shoot();

        // Everyone sings a different way; the opponent's icon shows its losing face.
        const char* poses[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT", "singLEFT", "singRIGHT"};
        // The poses pair with the cast by index, bf last, so a longer cast needs more entries
        // here.
        for (size_t i = 0; i < stage->cast.size(); ++i)
            stage->cast[i]->playAnim(poses[i], true);
        stage->opponentIcon->animation.curAnim->setCurFrame(1);
        game.step(1.0 / 60, 4);
        // Four frames on, the names must still hold, which shows that updating has not put anyone
        // back into an idle.
        for (size_t i = 0; i < stage->cast.size(); ++i)
            EXPECT_EQ(stage->cast[i]->animation.name(), poses[i]) << stage->cast[i]->curCharacter;
        Shot singing = shoot();
        for (auto& c : stage->cast)
            expectDrawn(singing, *c, 0.5, 2000, c->curCharacter.c_str());
    }
}
