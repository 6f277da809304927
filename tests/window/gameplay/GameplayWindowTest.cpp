// The gameplay screen drawn by the real renderer on the pack's "Tutorial": stage, characters, both rows of
// receptors and the HUD. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <cstdlib>
#include <memory>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxGame.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "sprites/HealthIcon.h"

namespace {
struct GameplayWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;

    void SetUp() override {
        // Named after the test, so a key sent to it by name cannot reach another test's window.
        window =
            std::make_unique<PackWindow>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        REQUIRE_WINDOW(window->open());
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        PlayState::isStoryMode = false;
        Paths::setCurrentLevel("tutorial");
        PlayerSettings::init();
    }
    void enter(const Dynamic& chart) {
        PlayState::SONG = chart;
        play = std::make_shared<PlayState>();
        game = std::make_unique<FlxGame>(1280, 720, [this] { return play; });
    }
    void TearDown() override {
        game.reset();
        play.reset();
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        window.reset();
    }
};
} // namespace

TEST_F(GameplayWindow, TutorialShowsTheStageCharactersReceptorsAndHud) {
    enter(Song::loadFromJson("tutorial", "tutorial"));
    // The receptors have faded in 2.1 s after the countdown began.
    game->step(1.0 / 60, 150);
    Shot shot = Shot::take();
    ASSERT_EQ(shot.w, 1280);
    // Each receptor covers its column on the strum row.
    for (int i = 0; i < 8; ++i) {
        auto& r = play->strumLineNotes->members[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(r->alpha, 1);
        uint32_t behind = shot.at(static_cast<int>(r->x) - 2, static_cast<int>(r->y) + 55);
        EXPECT_GT(
            shot.differing(r->x + 20, r->y + 20, r->x + r->width - 20, r->y + r->height - 20, behind, 60),
            200);
    }
    // The health bar's two colours and the icons over it.
    const auto& bar = *play->healthBar;
    EXPECT_GT(shot.differing(bar.x, bar.y, bar.x + bar.width, bar.y + bar.height, 0x000000, 40), 2000);
    EXPECT_GT(
        shot.differing(play->iconP1->x, play->iconP1->y, play->iconP1->x + 150, play->iconP1->y + 150, 0, 40),
        1000);
    // The stage is not the clear colour anywhere near the middle.
    EXPECT_GT(shot.differing(300, 200, 1000, 500, 0x000000, 30), 100000);

    // Into the song: notes scroll up their lanes' columns, held notes trail behind them.
    while (Conductor::songPosition < 11500)
        game->step(1.0 / 60, 1);
    Shot later = Shot::take();
    int drawn = 0;
    for (auto& n : play->notes->members) {
        if (!n || !n->visible || n->isSustainNote || n->y < 0 || n->y > 600) continue;
        ++drawn;
        uint32_t behind = later.at(static_cast<int>(n->x) - 30, static_cast<int>(n->y) + 56);
        EXPECT_GT(later.differing(n->x + 25, n->y + 25, n->x + 85, n->y + 85, behind, 60), 300);
    }
    EXPECT_GT(drawn, 0);
}

TEST_F(GameplayWindow, ARealKeyPressOnANoteChangesTheScoreText) {
    // The key goes through an X server: there must be one, and xdotool to speak to it.
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "no X display or no xdotool";
    Dynamic section = Dynamic::record({{"sectionNotes", Dynamic::array({Dynamic::array({3000, 0, 0})})},
                                       {"mustHitSection", true},
                                       {"lengthInSteps", 16}});
    enter(Dynamic::record({{"song", "Key-Press"},
                           {"notes", Dynamic::array({section})},
                           {"bpm", 120},
                           {"needsVoices", false},
                           {"speed", 1},
                           {"player1", "bf"},
                           {"player2", "dad"},
                           {"player3", "gf"}}));
    game->step(1.0 / 60, 1);
    const std::string before = play->scoreTxt->text;
    while (Conductor::songPosition < 2990)
        game->step(1.0 / 60, 1);
    // The key goes through the X server to the window, as a player's would.
    // Other window tests share the display: one of their windows closing mid-search fails xdotool; retry.
    int rc = -1;
    for (int attempt = 0; attempt < 5 && rc != 0; ++attempt)
        rc = std::system(
            "xdotool search --name '^ARealKeyPressOnANoteChangesTheScoreText$' windowfocus --sync "
            "keydown Left");
    ASSERT_EQ(rc, 0);
    game->step(1.0 / 60, 10);
    ASSERT_EQ(std::system("xdotool keyup Left"), 0);
    game->step(1.0 / 60, 10);
    EXPECT_EQ(play->songHits, 1);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_NE(play->scoreTxt->text, before);
    EXPECT_EQ(play->scoreTxt->text.rfind("Score: ", 0), 0u) << play->scoreTxt->text;
    Shot::take();
}
