// The character editor drawn by the real renderer over the asset pack: a character on each backdrop, its
// offsets list, the panels and the help text. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "editors/CharacterEditorState.h"
#include "platform/app/FlxGame.h"

namespace {
struct CharacterEditorWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<CharacterEditorState> ed;

    void SetUp() override {
        window =
            std::make_unique<PackWindow>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!window->open()) GTEST_SKIP() << "no display";
        PlayerSettings::init();
        Paths::setCurrentLevel("week1");
    }
    void TearDown() override {
        game.reset();
        ed.reset();
        Paths::currentLevel.reset();
        window.reset();
    }
    void open(const std::string& name) {
        ed = std::make_shared<CharacterEditorState>(name);
        auto e = ed;
        game = std::make_unique<FlxGame>(1280, 720, [e] { return e; });
        game->step(1.0 / 60, 90); // past the fade-in
    }
    // Pixels in the box whose blue clearly beats red and green (red: the other way round).
    static int bluish(const Shot& s, int x0, int y0, int x1, int y1, bool red = false) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t c = s.at(x, y);
                int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (red ? r > 150 && g < 80 && b < 80 : b > 150 && r < 80 && g < 80) ++n;
            }
        return n;
    }
};
} // namespace

TEST_F(CharacterEditorWindow, TheOpponentOnTheRegularBackdropWithItsListAndPanels) {
    open("dad");
    Shot shot = Shot::take();
    ASSERT_EQ(shot.w, 1280);
    EXPECT_GT(bluish(shot, 10, 20, 250, 20 + 18 * 11), 200) << "the offsets list";
    EXPECT_GT(bluish(shot, 980, 440, 1275, 715, true), 300) << "the help text";
    // The panels are grey boxes over the purple stage.
    for (auto [x, y] : {std::pair{1130, 140}, std::pair{1000, 420}}) {
        uint32_t c = shot.at(x, y);
        int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        EXPECT_TRUE(r > 60 && std::abs(r - g) < 20 && std::abs(r - b) < 20) << std::hex << c << " at " << x;
    }
}

TEST_F(CharacterEditorWindow, ThePlayerOnThePixelBackdrop) {
    open("bf");
    Shot regular = Shot::take();
    ed->changeBGbutton->onUp();
    game->step(1.0 / 60, 2);
    Shot pixel = Shot::take();
    ASSERT_EQ(pixel.w, 1280);
    int changed = 0;
    for (int y = 0; y < 500; y += 2)
        for (int x = 0; x < 600; x += 2)
            changed += !nearRgb(pixel.at(x, y), regular.at(x, y), 30);
    EXPECT_GT(changed, 20000) << "the backdrop did not change";
    EXPECT_GT(bluish(pixel, 10, 20, 250, 200), 200) << "the offsets list";
}
