// The story menu on the asset pack: browsing weeks and difficulties, handing a week to gameplay, the
// score-reset overlay over it, and a week that cannot be started.
#include <fstream>
#include <sstream>

#include "FrontHarness.h"
#include "ScreenText.h"
#include "core/CoolUtil.h"
#include "core/CustomFadeTransition.h"
#include "core/GameState.h"
#include "core/Highscore.h"
#include "core/WeekData.h"
#include "frontend/MenuCharacter.h"
#include "frontend/MenuItem.h"
#include "frontend/ResetScoreSubState.h"
#include "frontend/StoryMenuState.h"
#include "platform/text/FlxText.h"
#include "sprites/Alphabet.h"
#include "sprites/HealthIcon.h"

namespace {

// Drives the story menu through real key presses and then checks three places: the menu's own
// fields, the GameState values gameplay starts from, and the save on disk. The selected week and
// difficulty, the scores and the week table are statics that outlive a screen, so each test starts
// by resetting them. Most tests enter through toStoryMenu(), while the last builds the overlay
// directly.
class StoryMenu : public FrontHarness {
protected:
    // The week table as it stood at set-up. A test that wants other weeks assigns a whole new
    // table, and TearDown puts this one back for the tests that follow.
    Dynamic savedWeeks;

    void SetUp() override {
        FrontHarness::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // again here.
        if (IsSkipped()) return;
        StoryMenuState::curWeek = 0;
        // Difficulty 1 is the one labelled "Evil", whose charts and score keys end in "-evil"; 0
        // is labelled "Canon".
        StoryMenuState::curDifficulty = 1;
        GameState::weekUnlocked.assign(7, true);
        GameState::storyPlaylist.clear();
        GameState::isStoryMode = false;
        GameState::storyDifficulty = 1;
        GameState::storyWeek = 0;
        GameState::SONG = Dynamic();
        Highscore::songScores.clear();
        Highscore::songRating.clear();
        savedWeeks = WeekData::songsNames;
    }
    void TearDown() override {
        WeekData::songsNames = savedWeeks;
        GameState::weekUnlocked.assign(7, true);
        FrontHarness::TearDown();
    }

    // From a start with the warning answered, through the title and the main menu's first entry.
    std::shared_ptr<StoryMenuState> toStoryMenu() {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failure here does not stop the test, so callers check the returned pointer
        // themselves.
        EXPECT_TRUE(toMainMenu(false));
        tap(FlxKey::ENTER);
        EXPECT_TRUE(until("StoryMenuState", 3));
        // Lets the fade-in end, so that the rows and the eased score have settled before a test
        // reads them.
        seconds(1.1);
        return screen<StoryMenuState>();
    }

    // Finds the one visible difficulty picture. The count catches two pictures shown at once; with
    // none visible the result is null, which callers would dereference.
    static std::shared_ptr<FlxSprite> shownDifficulty(const StoryMenuState& menu) {
        std::shared_ptr<FlxSprite> shown;
        int count = 0;
        menu.sprDifficultyGroup->forEach([&](const std::shared_ptr<FlxSprite>& p) {
            if (p->visible) shown = p, ++count;
        });
        EXPECT_EQ(count, 1);
        return shown;
    }

    // The chart as the game should hold it: only the "song" part of the file, parsed and written
    // out again so that spacing in the file does not affect the comparison.
    std::string chartOnDisk(const std::string& path) {
        std::ifstream in(std::string(MORRIK_GAME_DIR) + "/assets/data/" + path);
        std::stringstream ss;
        ss << in.rdbuf();
        return Json::stringify(Json::parse(ss.str()).get("song"));
    }
};

TEST_F(StoryMenu, OpensOnTheTutorialWeekWithItsCharactersTracksAndZeroScore) {
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    EXPECT_EQ(StoryMenuState::curDifficulty, 1);
    EXPECT_EQ(menu->txtTracklist->text, "TUTORIAL\n");
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:0");
    EXPECT_EQ(menu->txtWeekTitle->text, "");

    auto& slots = menu->grpWeekCharacters->members;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->numFrames(), 0) << "the left slot is empty";
    EXPECT_EQ(slots[1]->character, "bf");
    EXPECT_EQ(slots[1]->animation.name(), "idle");
    EXPECT_EQ(slots[2]->character, "gf");
    EXPECT_TRUE(menu->grpLocks->members.empty());
    EXPECT_TRUE(menu->difficultySelectors->visible);
    EXPECT_EQ(shownDifficulty(*menu)->ID, 1);

    // The selected row settles at 480, the next one 120 pixels below, dimmed.
    auto& rows = menu->grpWeekText->members;
    // One row for each week, and the pack has two. The wrapping steps in the next test depend on
    // that number.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0]->y, 480, 0.5);
    EXPECT_NEAR(rows[1]->y, 600, 0.5);
    EXPECT_DOUBLE_EQ(rows[0]->week->alpha, 1);
    EXPECT_DOUBLE_EQ(rows[1]->week->alpha, 0.6);
    // Browsing stored a 0 for the score it read.
    EXPECT_EQ(onDisk("tembra").get("songScores").get("week0-evil").asInt(), 0);
}

TEST_F(StoryMenu, WeeksWrapWithASoundDifficultiesWrapSilentlyAndBothSurviveAVisit) {
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    struct Step {
        int key;
        int week, difficulty, scrolls;
    };
    // The scroll count is a running total, not a count per step. With two weeks, UP from 0 wraps
    // to 1 and DOWN from 1 wraps to 0. With two difficulties, LEFT and RIGHT both flip between 0
    // and 1, and the total stays at 3 because they make no sound.
    for (auto [key, week, difficulty, scrolls] : std::vector<Step>{{FlxKey::UP, 1, 1, 1},
                                                                   {FlxKey::DOWN, 0, 1, 2},
                                                                   {FlxKey::DOWN, 1, 1, 3},
                                                                   {FlxKey::RIGHT, 1, 0, 3},
                                                                   {FlxKey::RIGHT, 1, 1, 3},
                                                                   {FlxKey::LEFT, 1, 0, 3},
                                                                   {FlxKey::LEFT, 1, 1, 3}}) {
        tap(key);
        EXPECT_EQ(StoryMenuState::curWeek, week);
        EXPECT_EQ(StoryMenuState::curDifficulty, difficulty);
        EXPECT_EQ(plays("scrollMenu"), scrolls);
        EXPECT_EQ(shownDifficulty(*menu)->ID, difficulty);
    }
    EXPECT_EQ(menu->txtTracklist->text, "THE VORNHALLOW\n");
    EXPECT_EQ(menu->txtWeekTitle->text, "VIZOR UZIREZA'S LAST SHOW");
    // The title is aligned by its right edge, so its x has to follow the width of each new text.
    EXPECT_NEAR(menu->txtWeekTitle->x + menu->txtWeekTitle->width, 1270, 0.01);

    // The shown picture drops in from above the arrow to below it.
    tap(FlxKey::LEFT);
    auto picture = shownDifficulty(*menu);
    seconds(0.2);
    EXPECT_NEAR(picture->y, menu->leftArrow->y + 15, 1e-9);
    EXPECT_DOUBLE_EQ(picture->alpha, 1);

    // Held arrows show their pressed look; released they go back.
    keyEvent(PlatformEvent::Type::KeyDown, FlxKey::LEFT);
    frames(3);
    EXPECT_EQ(menu->leftArrow->animation.name(), "press");
    EXPECT_EQ(menu->rightArrow->animation.name(), "idle");
    EXPECT_EQ(StoryMenuState::curDifficulty, 1) << "only the first frame of a hold moves";
    keyEvent(PlatformEvent::Type::KeyUp, FlxKey::LEFT);
    frames();
    EXPECT_EQ(menu->leftArrow->animation.name(), "idle");

    tap(FlxKey::ESCAPE);
    EXPECT_EQ(plays("cancelMenu"), 1);
    ASSERT_TRUE(until("MainMenuState", 2));
    seconds(1.1);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(until("StoryMenuState", 3));
    // Coming back builds a new menu, so the pointer must be fetched again; the old one still
    // refers to the screen that was left. The selection carries over because it lives in statics.
    menu = screen<StoryMenuState>();
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_EQ(StoryMenuState::curDifficulty, 1);
    EXPECT_EQ(menu->txtTracklist->text, "THE VORNHALLOW\n");
}

TEST_F(StoryMenu, AcceptHandsTheWeekToGameplayAndSwitchesOnceASecondLater) {
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    // Leftovers of an earlier week.
    GameState::campaignScore = 4321;
    GameState::campaignMisses = 12;
    GameState::storyPlaylist = {"Old"};
    GameState::storyWeek = 1;

    // Counted from here, since the way to this menu may already have played the sound.
    int confirms = plays("confirmMenu");
    tapTogether({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_FALSE(menu->movedBack) << "BACK in the same frame is ignored";
    EXPECT_EQ(GameState::storyPlaylist, std::vector<std::string>{"Tutorial"});
    EXPECT_TRUE(GameState::isStoryMode);
    EXPECT_EQ(GameState::storyDifficulty, 1);
    EXPECT_EQ(GameState::storyWeek, 0);
    EXPECT_EQ(GameState::campaignScore, 0);
    EXPECT_EQ(GameState::campaignMisses, 0);
    ASSERT_TRUE(GameState::SONG.isRecord());
    EXPECT_EQ(Json::stringify(GameState::SONG), chartOnDisk("tutorial/tutorial-evil.json"));
    EXPECT_DOUBLE_EQ(GameState::SONG.get("speed").asFloat(), 1.4);
    // The playlist is a copy: changing it leaves the week table alone.
    GameState::storyPlaylist.push_back("Extra");
    EXPECT_EQ(WeekData::songsNames.at(0).size(), 1u);
    // Takes the extra name out again, so that it does not go along into the switch to gameplay
    // below.
    GameState::storyPlaylist = {"Tutorial"};

    EXPECT_EQ(plays("confirmMenu"), confirms + 1);
    EXPECT_EQ(plays("cancelMenu"), 0);
    EXPECT_TRUE(menu->grpWeekText->members[0]->isFlashing);
    EXPECT_EQ(menu->grpWeekCharacters->members[1]->animation.name(), "confirm");

    // More input during the wait starts nothing more.
    tap(FlxKey::ENTER);
    tap(FlxKey::DOWN);
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(plays("confirmMenu"), confirms + 1);
    EXPECT_EQ(StoryMenuState::curWeek, 0);

    std::vector<std::string> screens{screenName()};
    int fadesOut = 0;
    bool fading = false, musicStopped = false;
    // Watches every frame rather than only the end, so a second fade or a repeated switch would
    // show up. A fade lasts many frames and is counted only on the frame it begins, which is also
    // when the music is sampled. Frame 45 must still fall inside the one-second wait.
    for (int i = 0; i < 180; ++i) {
        frames();
        if (i == 45) {
            EXPECT_EQ(screenName(), "StoryMenuState");
            EXPECT_FALSE(menu->subState) << "nothing starts before the second is up";
        }
        // Only a fade over the story menu counts; one that PlayState shows on arrival is not a
        // second start.
        bool fadeNow = FlxG::state && FlxG::state->subState &&
                       std::dynamic_pointer_cast<CustomFadeTransition>(FlxG::state->subState) &&
                       screenName() == "StoryMenuState";
        if (fadeNow && !fading) {
            ++fadesOut;
            musicStopped = !FlxG::sound.music || !FlxG::sound.music->playing();
        }
        fading = fadeNow;
        if (screens.back() != screenName()) screens.push_back(screenName());
    }
    EXPECT_EQ(fadesOut, 1);
    EXPECT_EQ(screens, (std::vector<std::string>{"StoryMenuState", "PlayState"}));
    EXPECT_TRUE(musicStopped) << "the menu music stops as the fade begins";
}

TEST_F(StoryMenu, TheResetOverlayClearsOnlyTheSelectedWeekAndDifficultyOnYes) {
    Dynamic scores = Dynamic::record();
    // One score to clear and three neighbours that must survive: the same week on the other
    // difficulty, another week on the same difficulty, and a song whose name resembles the week's.
    scores.set("week0-evil", 5000);
    scores.set("week0", 3000);
    scores.set("week1-evil", 4000);
    scores.set("Tutorial-evil", 900);
    saveBeforeStart("songScores", scores);
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:5000") << "eased up during the fade-in";

    struct Case {
        std::vector<int> keys; // pressed one after the other once the overlay is open
        bool together;         // the last two keys in one frame
        int cleared;           // the week score afterwards
    };
    // The answer starts on "No", and LEFT or RIGHT flips it, so LEFT then RIGHT ends on "No"
    // again. The third case presses BACK and ACCEPT together on "Yes", and BACK wins. The clearing
    // case must come last, because the others expect the 5000 to be intact.
    const std::vector<Case> cases = {
        {{FlxKey::ENTER}, false, 5000},                // "No" is the first answer
        {{FlxKey::LEFT, FlxKey::ESCAPE}, false, 5000}, // BACK on "Yes"
        {{FlxKey::LEFT, FlxKey::ESCAPE, FlxKey::ENTER}, true, 5000},
        {{FlxKey::LEFT, FlxKey::RIGHT, FlxKey::ENTER}, false, 5000},
        {{FlxKey::RIGHT, FlxKey::ENTER}, false, 0},
    };
    for (const auto& c : cases) {
        int cancels = plays("cancelMenu");
        tap(FlxKey::R);
        auto overlay = std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState);
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(menu->persistentUpdate) << "the menu is frozen under the overlay";
        EXPECT_EQ(overlay->alphabetArray[1]->text, "Tutorial (Evil)?");
        EXPECT_FALSE(overlay->icon);
        // How many keys are tapped singly. For LEFT, ESCAPE, ENTER with the flag set, 3 - 2 = 1:
        // LEFT is tapped alone, then the keys at 1 and 2 go down in one frame.
        size_t last = c.together ? c.keys.size() - 2 : c.keys.size();
        for (size_t i = 0; i < last; ++i)
            tap(c.keys[i]);
        if (c.together) tapTogether({c.keys[last], c.keys[last + 1]});
        EXPECT_FALSE(menu->subState);
        EXPECT_TRUE(menu->persistentUpdate);
        // Every way out of the overlay plays this sound once, the clearing "Yes" included.
        EXPECT_EQ(plays("cancelMenu"), cancels + 1);
        EXPECT_EQ(Highscore::songScores["week0-evil"], c.cleared);
        EXPECT_EQ(menu->intendedScore, c.cleared);
    }
    EXPECT_EQ(Highscore::songScores["week0"], 3000);
    EXPECT_EQ(Highscore::songScores["week1-evil"], 4000);
    EXPECT_EQ(Highscore::songScores["Tutorial-evil"], 900);
    auto stored = onDisk("tembra").get("songScores");
    EXPECT_EQ(stored.get("week0-evil").asInt(), 0);
    EXPECT_EQ(stored.get("week0").asInt(), 3000);

    // The shown score eases down to the cleared one.
    frames();
    // intendedScore is the target and lerpScore the number on its way there. One frame after the
    // reset it must still be above 0, which shows that it eases rather than jumps.
    EXPECT_GT(menu->lerpScore, 0);
    seconds(0.5);
    EXPECT_EQ(menu->scoreText->text, "WEEK SCORE:0");
}

TEST_F(StoryMenu, ALockedWeekCannotStartButBackStillLeaves) {
    // Set before the menu is created, because the lock is expected as soon as it opens. Only week
    // 1 is locked.
    GameState::weekUnlocked = {true, false, true, true, true, true, true};
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->grpLocks->members.size(), 1u);
    auto lock = menu->grpLocks->members[0];
    EXPECT_EQ(lock->ID, 1);
    EXPECT_NEAR(lock->y, menu->grpWeekText->members[1]->y, 1) << "the lock rides with its row";

    tap(FlxKey::DOWN);
    frames(3);
    // The row travels from 600 to 480, so a lock above 560 after these few frames is already on
    // its way.
    EXPECT_LT(lock->y, 560) << "moving up with its row";
    seconds(0.5);
    EXPECT_NEAR(lock->y, menu->grpWeekText->members[1]->y, 1);
    EXPECT_FALSE(menu->difficultySelectors->visible);
    EXPECT_DOUBLE_EQ(menu->grpWeekText->members[1]->week->alpha, 0.6);
    int confirms = plays("confirmMenu");
    tap(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_EQ(plays("confirmMenu"), confirms);
    EXPECT_TRUE(GameState::storyPlaylist.empty());
    // On an unlocked week ACCEPT wins over BACK in the same frame. Here the start is refused, so
    // BACK takes effect.
    tapTogether({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_TRUE(menu->movedBack);
    ASSERT_TRUE(until("MainMenuState", 2));
}

TEST_F(StoryMenu, AWeekWithoutItsChartSaysSoAndTheMenuKeepsRunning) {
    // Row 0 names a song that has no chart and row 1 one that does, so a single menu can show both
    // the refusal and a normal start.
    WeekData::songsNames =
        Dynamic::array({Dynamic::array({"Nowhere-Song"}), Dynamic::array({"The-Vornhallow"})});
    auto menu = toStoryMenu();
    ASSERT_TRUE(menu);
    GameState::storyPlaylist = {"Before"};
    // Read after the menu has opened, because opening it already stores a 0 for the score it looks
    // up. From here on the refused start must leave the save as it is.
    auto before = onDisk("tembra");
    int confirms = plays("confirmMenu");

    tap(FlxKey::ENTER);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_FALSE(menu->stopspamming);
    EXPECT_EQ(plays("cancelMenu"), 1);
    EXPECT_EQ(plays("confirmMenu"), confirms);
    ASSERT_TRUE(menu->errorText);
    EXPECT_NE(menu->errorText->text.find("nowhere-song-evil"), std::string::npos) << menu->errorText->text;
    EXPECT_EQ(GameState::storyPlaylist, std::vector<std::string>{"Before"});
    EXPECT_FALSE(GameState::isStoryMode);
    EXPECT_TRUE(GameState::SONG.isNull());
    EXPECT_EQ(Json::stringify(onDisk("tembra")), Json::stringify(before));
    // Longer than the second an accepted week waits, so a switch that had been started anyway
    // would have happened by now.
    seconds(2);
    EXPECT_EQ(screenName(), "StoryMenuState");
    EXPECT_TRUE(textShown(*menu, "nowhere-song-evil"));
    // Another difficulty or week is another chart: the line goes.
    tap(FlxKey::LEFT);
    // Searched without the difficulty suffix, so a message about either chart of this song would
    // be caught.
    EXPECT_FALSE(textShown(*menu, "nowhere-song"));
    tap(FlxKey::RIGHT);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(textShown(*menu, "nowhere-song-evil"));

    // Another week still starts.
    tap(FlxKey::DOWN);
    EXPECT_FALSE(textShown(*menu, "nowhere-song")) << "the line outlives the week it was about";
    tap(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(GameState::storyPlaylist, std::vector<std::string>{"The-Vornhallow"});
    ASSERT_TRUE(until("PlayState", 3));
}

TEST_F(StoryMenu, TheOverlayNamesTheWeekOrSongAndSizesItsRows) {
    // The overlays below are constructed directly and never opened over a screen, so the game only
    // has to be running.
    boot();
    frames();
    struct Case {
        std::string song;
        int difficulty;
        std::string character;
        int week;
        std::string question;
        double size;
    };
    // A week of -1 means the overlay is for a single song: it shows the song's name and the
    // character's icon. Any other week uses the week's name and no icon. Only the longest question
    // is shrunk, to 0.8.
    const std::vector<Case> cases = {
        {"", 0, "", 0, "Tutorial (Canon)?", 1},
        {"", 1, "", 1, "Week 1 (Evil)?", 1},
        {"Tutorial", 0, "gf", -1, "Tutorial (Canon)?", 1},
        {"The-Vornhallow", 1, "dudizor", -1, "The-Vornhallow (Evil)?", 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        auto o = std::make_shared<ResetScoreSubState>(c.song, c.difficulty, c.character, c.week);
        EXPECT_EQ(o->alphabetArray[0]->text, "Reset the score of");
        auto& row = o->alphabetArray[1];
        EXPECT_EQ(row->text, c.question);
        EXPECT_DOUBLE_EQ(row->textSize, c.size);
        double centred = (FlxG::width - row->width) / 2;
        if (c.week == -1) {
            // The row moves right of centre to make room for the icon: by 60 pixels at full size
            // and by 48 at 0.8.
            EXPECT_NEAR(row->x, centred + 60 * c.size, 0.01);
            ASSERT_TRUE(o->icon);
            EXPECT_EQ(o->icon->getCharacter(), c.character);
            // The icon shrinks with the text, to 150 pixels at size 1 and 120 at 0.8. Its right
            // edge then lies 10 or 8 pixels inside the row.
            EXPECT_DOUBLE_EQ(o->icon->width, static_cast<int>(150 * c.size));
            EXPECT_NEAR(o->icon->x + o->icon->width, row->x + 10 * c.size, 0.01) << "overlaps the name";
            EXPECT_EQ(o->icon->animation.curAnim->curFrame, 0);
        } else {
            EXPECT_NEAR(row->x, centred, 0.01);
            EXPECT_FALSE(o->icon);
        }
        // "No" is chosen at first: full size and opaque; "Yes" small and dimmed.
        EXPECT_DOUBLE_EQ(o->noText->alpha, 1);
        EXPECT_DOUBLE_EQ(o->noText->scale.x, 1);
        EXPECT_DOUBLE_EQ(o->yesText->alpha, 0.6);
        EXPECT_DOUBLE_EQ(o->yesText->scale.y, 0.75);
        // No key reaches this overlay, so the answer is set by hand and updateOptions() applies it
        // to the two words and the icon.
        o->onYes = true;
        o->updateOptions();
        EXPECT_DOUBLE_EQ(o->yesText->alpha, 1);
        EXPECT_DOUBLE_EQ(o->noText->scale.x, 0.75);
        if (o->icon) {
            EXPECT_EQ(o->icon->animation.curAnim->curFrame, 1) << "the losing face on Yes";
        }
    }
}

} // namespace
