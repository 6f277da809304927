// A speech-bubble conversation played end to end on the pack's sheets by the real renderer, on a HUD
// camera over a stage, as a song script would start it. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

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
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/util/FileSystem.h"
#include "platform/util/StringTools.h"
#include "sprites/Alphabet.h"
#include "sprites/Character.h"
#include "sprites/DialogueBoxQuorl.h"

namespace {

constexpr uint32_t BACKGROUND = 0x283040;

// What the script function does with a dialogue file: trim it, split at line feeds, trim each line.
std::vector<std::string> readDialogue(const std::string& fixture) {
    std::string text = File::getContent(std::string(MORRIK_TEST_FIXTURES) + "/dialogue/" + fixture);
    std::vector<std::string> lines;
    for (auto& l : StringTools::split(StringTools::trim(text), "\n"))
        lines.push_back(StringTools::trim(l));
    return lines;
}

class Stage : public FlxState {
public:
    std::shared_ptr<FlxCamera> hud;
    void create() override {
        FlxG::camera->bgColor = 0xFF000000 | BACKGROUND;
        hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
        hud->bgColor = 0;
        add(std::make_shared<Character>(200, 100, "dad"));
    }
};

struct SpeechScene : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();

    void SetUp() override {
        window = std::make_unique<PackWindow>("speech bubble");
        REQUIRE_WINDOW(window->open());
        game = std::make_unique<FlxGame>(1280, 720, [this] { return stage; });
        frame();
    }
    void TearDown() override {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        game.reset();
        window.reset();
    }
    void frame(int n = 1) { game->step(1.0 / 60, n); }
    void tap() {
        FlxG::keys.pressKey(FlxKey::SPACE);
        frame();
        FlxG::keys.releaseKey(FlxKey::SPACE);
        frame();
    }
    Shot shoot() { return Shot::take(); }
    std::shared_ptr<DialogueBoxQuorl> start(const std::string& file, int& finished) {
        auto box = std::make_shared<DialogueBoxQuorl>(readDialogue(file), std::nullopt);
        box->setScrollFactor(0, 0);
        box->finishThing = [&finished] { ++finished; };
        box->setCameras({stage->hud});
        stage->add(box);
        return box;
    }
    // The glyphs of the line shown, on screen.
    static int textPixels(const Shot& s, const DialogueBoxQuorl& box) {
        int n = 0;
        if (box.daText)
            for (auto& g : box.daText->members)
                if (g && g->visible)
                    n += s.differing(g->x - g->offset.x, g->y - g->offset.y, g->x - g->offset.x + g->width,
                                     g->y - g->offset.y + g->height, 0xFFFFFF, 90);
        return n;
    }
    static int spritePixels(const Shot& s, const FlxSprite& p, uint32_t ref) {
        return s.differing(p.x - p.offset.x, p.y - p.offset.y, p.x - p.offset.x + p.width,
                           p.y - p.offset.y + p.height, ref, 90);
    }
};

} // namespace

TEST_F(SpeechScene, LeftAndRightSpeakersTalkAndTheSceneCloses) {
    int finished = 0;
    auto box = start("speech-left.txt", finished);
    auto& quorlic = *box->arrayCharacters[0];
    auto& bf = *box->arrayCharacters[1];
    // A key completes a line still typing; the next key moves on.
    auto complete = [&] {
        if (!box->daText->finishedText) tap();
        ASSERT_TRUE(box->daText->finishedText);
    };

    // Half a second in: the veil is coming up, quorlic has slid in on the left, the bubble is mirrored.
    frame(30);
    Shot typing = shoot();
    EXPECT_DOUBLE_EQ(quorlic.x, 50);
    EXPECT_GT(spritePixels(typing, quorlic, 0xA0A0A0), 2000);
    EXPECT_TRUE(box->box->flipX);
    EXPECT_EQ(box->box->animation.name(), "normal");
    EXPECT_GT(typing.brightness(1200, 20), 3 * 90); // the white veil at 0.25 over the dark stage

    complete();
    frame(10);
    Shot whole = shoot();
    EXPECT_GT(textPixels(whole, *box), 1500);

    tap(); // bf's line, on the right
    frame(45);
    Shot second = shoot();
    EXPECT_DOUBLE_EQ(bf.x, box->arrayStartPos[1]);
    EXPECT_DOUBLE_EQ(quorlic.alpha, 0);
    EXPECT_FALSE(box->box->flipX);
    EXPECT_GT(spritePixels(second, bf, 0xA0A0A0), 2000);
    EXPECT_GT(second.brightness(1200, 20), 3 * 140); // the veil at its full 0.5

    complete();
    tap(); // quorlic again, angry
    frame(40);
    shoot();
    EXPECT_EQ(box->box->animation.name(), "angry");
    EXPECT_EQ(quorlic.animation.name().rfind("angry", 0), 0u);

    complete();
    tap(); // the last line
    complete();
    frame(40);
    shoot();
    EXPECT_EQ(quorlic.animation.name(), "unamusedIdle");

    // Closing: the bubble shuts backwards, the veil fades over a second, then the owner is told.
    tap();
    ASSERT_TRUE(box->dialogueEnded);
    frame(4);
    shoot();
    for (int i = 0; i < 120 && !finished; ++i)
        frame();
    EXPECT_EQ(finished, 1);
    frame(2);
    Shot after = shoot();
    EXPECT_LT(after.brightness(1200, 20), 3 * 60); // back to the stage
}

TEST_F(SpeechScene, ACentreSpeakerRisesFromBelow) {
    int finished = 0;
    auto box = start("speech-center.txt", finished);
    auto& quorlic = *box->arrayCharacters[0];
    frame(30);
    Shot s = shoot();
    EXPECT_DOUBLE_EQ(quorlic.y, 40);
    EXPECT_EQ(box->box->animation.name(), "center-angry");
    EXPECT_FALSE(box->box->flipX);
    EXPECT_GT(spritePixels(s, quorlic, 0xA0A0A0), 2000);
    tap();
    tap();
    frame(30);
    shoot();
}
