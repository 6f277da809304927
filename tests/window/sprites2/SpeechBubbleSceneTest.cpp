// A speech-bubble conversation played end to end on the pack's sheets by the real renderer, on a HUD
// camera over a stage, as a song script would start it. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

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
    std::string text = File::getContent(std::string(MORRIK_TEST_FIXTURES) + "/sprites2/" + fixture);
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

struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    int brightness(int x, int y) const {
        uint32_t c = at(x, y);
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    }
    // Pixels in the box whose colour is far from `ref`.
    int differing(double x0, double y0, double x1, double y1, uint32_t ref) const {
        int n = 0;
        for (int y = std::max(0, int(y0)); y < std::min(h, int(y1)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(w, int(x1)); ++x) {
                uint32_t c = at(x, y);
                int d = 0;
                for (int s = 0; s < 24; s += 8)
                    d += std::abs(int((c >> s) & 0xFF) - int((ref >> s) & 0xFF));
                if (d > 90) ++n;
            }
        return n;
    }
};

struct SpeechScene : ::testing::Test {
    std::filesystem::path old;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();

    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(MORRIK_GAME_DIR);
        Assets::reset();
        Assets::init();
        FileSystem::clearCache();
        auto& app = Application::current();
        app.shutdownVideo();
        WindowConfig config;
        config.title = "speech bubble";
        app.init(config, false);
        if (app.window().isNull()) GTEST_SKIP() << "no display";
        app.window().renderer().captureFrames = true;
        game = std::make_unique<FlxGame>(1280, 720, [this] { return stage; });
        frame();
    }
    void TearDown() override {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        game.reset();
        Application::current().shutdownVideo();
        Assets::reset();
        FlxG::bitmap.clearCache();
        std::filesystem::current_path(old);
    }
    void frame(int n = 1) { game->step(1.0 / 60, n); }
    void tap() {
        FlxG::keys.pressKey(FlxKey::SPACE);
        frame();
        FlxG::keys.releaseKey(FlxKey::SPACE);
        frame();
    }
    Shot shoot() {
        Shot s;
        EXPECT_TRUE(Application::current().window().renderer().screenshot(s.px, s.w, s.h));
        return s;
    }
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
                                     g->y - g->offset.y + g->height, 0xFFFFFF);
        return n;
    }
    static int spritePixels(const Shot& s, const FlxSprite& p, uint32_t ref) {
        return s.differing(p.x - p.offset.x, p.y - p.offset.y, p.x - p.offset.x + p.width,
                           p.y - p.offset.y + p.height, ref);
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
