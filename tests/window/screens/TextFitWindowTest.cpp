// Texts of the menus and editors in a real window at 1280 x 720, on the asset pack's letters and fonts: each
// stays on screen and clear of the others. Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "editors/ChartingState.h"
#include "frontend/CheckboxThingie.h"
#include "frontend/CreditsState.h"
#include "frontend/FlashingState.h"
#include "frontend/OptionsState.h"
#include "frontend/PreferencesSubstate.h"
#include "frontend/TitleState.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxGame.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUITabMenu.h"
#include "sprites/Alphabet.h"
#include "sprites/AttachedSprite.h"

namespace {
struct TextFitWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;

    void SetUp() override {
        window =
            std::make_unique<PackWindow>(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (!window->open()) GTEST_SKIP() << "no display";
        PlayerSettings::init();
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
    }
    void TearDown() override {
        game.reset();
        if (FlxG::sound.music) FlxG::sound.music->destroy();
        FlxG::sound.music = nullptr;
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        window.reset();
    }
    void frames(int n) { game->step(1.0 / 60, n); }

    // Pixels of a second layer drawn within `gap` pixels of a first one over the same backdrop: shots of the
    // backdrop alone, with the first layer and with the second, compared pixel by pixel.
    int crowding(const std::function<void(bool, bool)>& show, int gap) {
        show(false, false);
        frames(1);
        Shot bare = Shot::take();
        show(true, false);
        frames(1);
        Shot a = Shot::take();
        show(false, true);
        frames(1);
        Shot b = Shot::take();
        show(true, true);
        // The whole screen as a player sees it, for MORRIK_SHOT_DIR.
        frames(1);
        Shot::take();
        auto drawn = [&bare](const Shot& s, int x, int y) { return !nearRgb(s.at(x, y), bare.at(x, y), 24); };
        int n = 0;
        for (int y = 0; y < bare.h; ++y)
            for (int x = 0; x < bare.w; ++x) {
                if (!drawn(b, x, y)) continue;
                bool near = false;
                for (int dy = -gap; dy <= gap && !near; ++dy)
                    for (int dx = -gap; dx <= gap && !near; ++dx) {
                        int u = x + dx, v = y + dy;
                        near = u >= 0 && v >= 0 && u < bare.w && v < bare.h && drawn(a, u, v);
                    }
                n += near;
            }
        return n;
    }
};

bool inside(const FlxSprite& s, double w = 1280, double h = 720) {
    return s.x >= 0 && s.y >= 0 && s.x + s.width <= w && s.y + s.height <= h;
}
} // namespace

TEST_F(TextFitWindow, TheTitleIntroLinesFitTheScreen) {
    FlashingState::leftState = true;
    TitleState::initialized = false;
    TitleState::closedState = false;
    auto title = std::make_shared<TitleState>();
    game = std::make_unique<FlxGame>(1280, 720, [title] { return title; });
    for (int i = 0; i < 900 && title->curBeat < 5; ++i)
        frames(1);
    ASSERT_EQ(title->curBeat, 5);
    Shot::take();
    ASSERT_FALSE(title->textGroup->members.empty());
    for (auto& m : title->textGroup->members) {
        auto line = std::dynamic_pointer_cast<Alphabet>(m);
        ASSERT_TRUE(line);
        EXPECT_TRUE(inside(*line)) << line->text << ": x " << line->x << ", width " << line->width;
    }
    // And every line the intro can pick, in the same bold letters.
    std::ifstream in("assets/data/introText.txt");
    int lines = 0;
    for (std::string entry; std::getline(in, entry);) {
        for (size_t from = 0;;) {
            size_t to = entry.find("--", from);
            Alphabet line(0, 0, entry.substr(from, to - from), true, false);
            EXPECT_LE(line.width, 1280) << line.text;
            ++lines;
            if (to == std::string::npos) break;
            from = to + 2;
        }
    }
    EXPECT_GT(lines, 1);
    TitleState::initialized = false;
    FlashingState::leftState = false;
}

TEST_F(TextFitWindow, TheChartEditorHelpTextEndsOnScreen) {
    Paths::setCurrentLevel("tutorial");
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    auto ed = std::make_shared<ChartingState>();
    game = std::make_unique<FlxGame>(1280, 720, [ed] { return ed; });
    frames(60);
    Shot::take();
    std::shared_ptr<FlxText> help;
    for (auto& m : ed->members)
        if (auto t = std::dynamic_pointer_cast<FlxText>(m); t && t->text.rfind("W/S or Mouse Wheel", 0) == 0)
            help = t;
    ASSERT_TRUE(help);
    // The text ends in a line feed, so its last line is empty; every line before it is on screen.
    const TextLayout& l = help->layout();
    ASSERT_GE(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[l.lines.size() - 2], "R - Reset section");
    EXPECT_LE(help->y + FlxText::GUTTER + (l.lines.size() - 1) * l.lineHeight, 720)
        << l.lines.size() << " lines of " << l.lineHeight << " px from y " << help->y;
}

TEST_F(TextFitWindow, TheCreditsDescriptionStaysClearOfTheRows) {
    auto credits = std::make_shared<CreditsState>();
    game = std::make_unique<FlxGame>(1280, 720, [credits] { return credits; });
    frames(90);
    // The first two people, one with a descender in the name below, the last before a heading, the last.
    for (int move : {0, 1, 7, 3, 15}) {
        credits->changeSelection(move);
        frames(90);
        int near = crowding(
            [&](bool rows, bool desc) {
                credits->grpOptions->setVisible(rows);
                for (auto& icon : credits->iconArray)
                    icon->setVisible(rows);
                credits->descText->setVisible(desc);
            },
            4);
        EXPECT_EQ(near, 0) << "row " << credits->curSelected << ": \"" << credits->descText->text << "\"";
    }
}

// A description of two or three lines at size 32 from y 600 reaches the row two below the selected one,
// which stands at y 580 whatever the letters; a description of one line stays clear of it.
TEST_F(TextFitWindow, APreferenceDescriptionOfOneLineStaysClearOfTheRows) {
    auto options = std::make_shared<OptionsState>();
    game = std::make_unique<FlxGame>(1280, 720, [options] { return options; });
    frames(60);
    auto prefs = std::make_shared<PreferencesSubstate>();
    options->openSubState(prefs);
    frames(30);
    int checked = 0;
    const int rows = static_cast<int>(prefs->grpOptions->members.size());
    for (int i = 0; i < rows && checked < 3; ++i, prefs->changeSelection(1)) {
        frames(1);
        if (prefs->descText->text.find('\n') != std::string::npos) continue;
        frames(60);
        int near = crowding(
            [&](bool rows, bool desc) {
                prefs->grpOptions->setVisible(rows);
                prefs->grpTexts->setVisible(rows);
                for (auto& box : prefs->checkboxArray)
                    box->setVisible(rows);
                prefs->descText->setVisible(desc);
            },
            4);
        EXPECT_EQ(near, 0) << "\"" << prefs->descText->text << "\"";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The character lists of the chart editor's song tab, open one at a time: every item and its label lie
// inside the list's panel, and the panel on screen.
TEST_F(TextFitWindow, TheChartEditorsCharacterListsHoldEveryItem) {
    Paths::setCurrentLevel("tutorial");
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    auto ed = std::make_shared<ChartingState>();
    game = std::make_unique<FlxGame>(1280, 720, [ed] { return ed; });
    frames(90);
    ed->UI_box->set_selected_tab_id("Song");
    int lists = 0;
    for (auto& drop : ed->blockPressWhileScrolling) {
        if (drop->list.size() < 10) continue;
        drop->showList(true);
        frames(2);
        Shot::take();
        auto& panel = *drop->dropPanel;
        EXPECT_TRUE(inside(panel)) << "panel at " << panel.y << ", " << panel.height << " tall";
        for (auto& item : drop->list) {
            const std::string name = item->label ? item->label->text : "";
            EXPECT_GE(item->y, panel.y) << name;
            EXPECT_LE(item->y + item->height, panel.y + panel.height) << name;
            ASSERT_TRUE(item->label);
            EXPECT_LE(item->label->y + item->label->height, panel.y + panel.height) << name;
        }
        drop->showList(false);
        ++lists;
    }
    EXPECT_GT(lists, 0);
}
