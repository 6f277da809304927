// Free play and the credits on the asset pack: the list files, the preview, starting a song, the score
// reset, and the credits' selection and links.
#include "FrontHarness.h"
#include "ScreenText.h"
#include "core/CoolUtil.h"
#include "core/GameState.h"
#include "core/Highscore.h"
#include "core/Paths.h"
#include "core/WeekData.h"
#include "frontend/CreditsState.h"
#include "frontend/FreeplayState.h"
#include "frontend/ResetScoreSubState.h"
#include "frontend/Screens.h"
#include "platform/text/FlxText.h"
#include "platform/util/UrlOpener.h"
#include "sprites/Alphabet.h"
#include "sprites/AttachedSprite.h"
#include "sprites/HealthIcon.h"

namespace {

// Fixture behind both the Freeplay and Credits suites, which are two aliases of it. The screens
// keep their selection, unlocks, scores and song lists in statics that outlive a test, so SetUp
// puts them to known values and TearDown restores what a test may have replaced.
class MenusHarness : public FrontHarness {
protected:
    // Tests replace these two lists whole instead of editing them in place, so holding the earlier
    // value is enough to put it back.
    Dynamic savedWeeks, savedDifficulties;
    // Collects the addresses the screens ask to open, in order, in place of a browser.
    std::vector<std::string> opened;

    void SetUp() override {
        FrontHarness::SetUp();
        // A skip raised in the base SetUp ends just that function, so it has to be checked again
        // here before going on.
        if (IsSkipped()) return;
        FreeplayState::curSelected = 0;
        // Index 1 is the pack's second difficulty, shown as EVIL with the chart and score suffix
        // "-evil". Tests count their LEFT and RIGHT taps from here.
        FreeplayState::curDifficulty = 1;
        FreeplayState::destroyFreeplayVocals();
        GameState::weekUnlocked.assign(7, true);
        GameState::SONG = Dynamic();
        GameState::isStoryMode = true;
        Highscore::songScores.clear();
        Highscore::songRating.clear();
        savedWeeks = WeekData::songsNames;
        savedDifficulties = CoolUtil::difficultyStuff;
        setUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The opener's lambda captures this fixture, so it is removed before the fixture goes
        // away.
        setUrlOpener(nullptr);
        WeekData::songsNames = savedWeeks;
        CoolUtil::difficultyStuff = savedDifficulties;
        GameState::weekUnlocked.assign(7, true);
        // The preview voices sit in a static and are marked persist, so without this they would
        // carry over into the next test.
        FreeplayState::destroyFreeplayVocals();
        FrontHarness::TearDown();
    }

    // To the main menu through the title, then to the named screen as gameplay or a menu entry would.
    template <class T> std::shared_ptr<T> open(const std::string& name) {
        // Checks here are EXPECT because ASSERT needs a function returning void. On failure the
        // run goes on and the result may be null, which is why callers assert the returned pointer
        // first.
        EXPECT_TRUE(toMainMenu(false));
        MusicBeatState::switchState(Screens::make(name));
        EXPECT_TRUE(until(name, 2));
        auto s = screen<T>();
        // Waits out the fade-in, during which the screen is frozen, so that taps made by the
        // caller are answered.
        seconds(1.1);
        return s;
    }
    // With asset true the id is matched as it stands, as for the paths from Paths::inst; otherwise
    // it is a bare sound name that gets the folder and extension added. Declaring this overload
    // hides the base class's plays, hence the using line below it.
    int plays(const std::string& id, bool asset) {
        return audio().count(RecordingBackend::Event::Kind::Play,
                             asset ? id : "assets/sounds/" + id + ".ogg");
    }
    using FrontHarness::plays;
};

using Freeplay = MenusHarness;
using Credits = MenusHarness;

TEST(FreeplayList, LinesAndColoursParseAsTheListFilesWriteThem) {
    struct Case {
        std::string line;
        std::string song;
        std::optional<std::string> icon;
        uint32_t color;
    };
    // The colour reads like a lenient integer parse: "12abc" stops at the first non-digit and
    // gives 12, "zz" gives 0, -1 wraps to 0xFFFFFFFF and an oversized number stops at 2147483647.
    // A 0x prefix works in either case, and a fourth field is ignored. A missing icon is nullopt,
    // while an icon left blank between two colons is an empty string.
    const std::vector<Case> cases = {
        {"Tutorial:gf:0xFF9271FD", "Tutorial", "gf", 0xFF9271FD},
        {"Song:bf", "Song", "bf", 0},
        {"Song", "Song", std::nullopt, 0},
        {"", "", std::nullopt, 0},
        {"A:b:12abc", "A", "b", 12},
        {"A:b:zz", "A", "b", 0},
        {"A:b:0X00ff00:extra", "A", "b", 0x0000FF00},
        {"A::-1", "A", "", 0xFFFFFFFF},
        {"A:b:99999999999", "A", "b", 2147483647},
    };
    for (const auto& c : cases) {
        auto parsed = FreeplayState::parseListLine(c.line);
        EXPECT_EQ(parsed.song, c.song) << c.line;
        EXPECT_EQ(parsed.icon, c.icon) << c.line;
        EXPECT_EQ(parsed.color, c.color) << c.line;
    }
}

// Row 0 comes from the list file and row 1 from the unlocked week 1, so locking that week at the
// end leaves a single row.
TEST_F(Freeplay, ListsTheFileAndTheUnlockedWeeksWithIconsColoursAndTwoEntrySounds) {
    auto menu = open<FreeplayState>("FreeplayState");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->songs.size(), 2u);
    EXPECT_EQ(menu->songs[0]->songName, "Tutorial");
    EXPECT_EQ(menu->songs[0]->week, 0);
    EXPECT_EQ(menu->songs[0]->color, 0xFF9271FDu);
    EXPECT_EQ(menu->songs[1]->songName, "The-Vornhallow");
    EXPECT_EQ(menu->songs[1]->week, 1);
    EXPECT_EQ(menu->songs[1]->color, 0xFF5A2E8Cu) << "week 1's line of the colours file";
    EXPECT_EQ(menu->iconArray[0]->getCharacter(), "gf");
    EXPECT_EQ(menu->iconArray[1]->getCharacter(), "dudizor");
    EXPECT_NEAR(menu->iconArray[0]->x, menu->grpSongs->members[0]->x + menu->grpSongs->members[0]->width + 10,
                1);
    EXPECT_DOUBLE_EQ(menu->iconArray[1]->alpha, 0.6);
    EXPECT_EQ(plays("scrollMenu"), 2) << "once built, once when the fade-in closes";
    EXPECT_FALSE(menu->colorTween) << "the background starts in the row's colour";
    // The mask drops the alpha byte, so 0xFF9271FD in the list compares as 0x9271FD.
    EXPECT_EQ(menu->bg->color & 0xFFFFFF, 0x9271FDu);
    EXPECT_EQ(menu->diffText->text, "< EVIL >");
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST: 0 (0%)");
    // The score is right-aligned: its right edge stays 6 pixels from the screen edge however wide
    // the text is.
    EXPECT_NEAR(menu->scoreText->x + menu->scoreText->width, FlxG::width - 6, 1e-9);

    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 1);
    EXPECT_TRUE(menu->colorTween) << "a new colour fades in";
    tap(FlxKey::LEFT);
    EXPECT_EQ(GameState::storyDifficulty, 0);
    EXPECT_EQ(menu->diffText->text, "< CANON >");
    // From row 1 the first UP reaches row 0 and the second wraps to row 1, the last of the two.
    tap(FlxKey::UP);
    tap(FlxKey::UP);
    EXPECT_EQ(FreeplayState::curSelected, 1) << "wraps";
    seconds(1.1);
    EXPECT_FALSE(menu->colorTween);

    // With week 1 locked only the list file's rows are listed.
    GameState::weekUnlocked[1] = false;
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(until("MainMenuState", 2));
    MusicBeatState::switchState(Screens::make("FreeplayState"));
    ASSERT_TRUE(until("FreeplayState", 2));
    // Fetched again because the pointer held so far still refers to the screen that was left.
    menu = screen<FreeplayState>();
    ASSERT_EQ(menu->songs.size(), 1u);
    EXPECT_EQ(FreeplayState::curSelected, 0) << "the kept row is past the shorter list";
}

TEST_F(Freeplay, SpaceStartsThePreviewOnceWithBothStreamsAndAnotherRowReplacesIt) {
    auto menu = open<FreeplayState>("FreeplayState");
    ASSERT_TRUE(menu);
    std::string inst = Paths::inst("Tutorial"), voices = Paths::voices("Tutorial");
    tap(FlxKey::SPACE);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(FlxG::sound.music->assetId(), inst);
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_EQ(FreeplayState::vocals->assetId(), voices);
    EXPECT_TRUE(FreeplayState::vocals->playing());
    EXPECT_TRUE(FreeplayState::vocals->persist);
    EXPECT_TRUE(FreeplayState::vocals->looped);
    EXPECT_EQ(menu->instPlaying, 0);
    // Taken as a baseline, since the next check is that a second SPACE on the same row adds no
    // play to either stream.
    int instPlays = plays(inst, true), voicePlays = plays(voices, true);
    EXPECT_GE(instPlays, 1);
    EXPECT_GE(voicePlays, 1);

    tap(FlxKey::SPACE);
    EXPECT_EQ(plays(inst, true), instPlays) << "the same row previews once";
    EXPECT_EQ(plays(voices, true), voicePlays);

    // This extra reference keeps the first voices alive after the static is replaced, so they can
    // still be asked whether they play.
    auto old = FreeplayState::vocals;
    tap(FlxKey::DOWN);
    tap(FlxKey::SPACE);
    EXPECT_EQ(FlxG::sound.music->assetId(), Paths::inst("The-Vornhallow"));
    EXPECT_EQ(FreeplayState::vocals->assetId(), Paths::voices("The-Vornhallow"));
    EXPECT_FALSE(old->playing()) << "the old voices stop";

    // Both keep playing into the main menu.
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(until("MainMenuState", 2));
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_TRUE(FreeplayState::vocals->playing());
    EXPECT_EQ(FlxG::sound.music->assetId(), Paths::inst("The-Vornhallow"));
}

TEST_F(Freeplay, AcceptWithoutTheChosenChartPlaysThePlainOneAndSetsTheStatics) {
    // Every song of the pack has both charts, so a third difficulty stands for a missing one.
    CoolUtil::difficultyStuff =
        Dynamic::array({Dynamic::array({"Canon", ""}), Dynamic::array({"Evil", "-evil"}),
                        Dynamic::array({"Dire", "-dire"})});
    auto menu = open<FreeplayState>("FreeplayState");
    ASSERT_TRUE(menu);
    // Selects The-Vornhallow, then moves from difficulty 1 to 2, whose "-dire" chart no song has.
    tap(FlxKey::DOWN);
    tap(FlxKey::RIGHT);
    ASSERT_EQ(FreeplayState::curDifficulty, 2);
    tap(FlxKey::SPACE);
    EXPECT_FALSE(FreeplayState::vocals) << "no chart, no preview";
    // Both keys go down in one frame: accept has to win, and the reset overlay must not open over
    // a song that is starting.
    tapTogether({FlxKey::ENTER, FlxKey::R});
    ASSERT_TRUE(GameState::SONG.isRecord());
    EXPECT_EQ(GameState::SONG.get("song").asString(), "The-Vornhallow");
    EXPECT_FALSE(GameState::isStoryMode);
    EXPECT_EQ(GameState::storyWeek, 1);
    EXPECT_EQ(GameState::storyDifficulty, 0) << "the plain chart is the difficulty without a suffix";
    EXPECT_EQ(FreeplayState::curDifficulty, 0);
    // Rules out the reset overlay by type; a substate of another kind would pass.
    EXPECT_FALSE(menu->subState && std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState));
    ASSERT_TRUE(until("PlayState", 2));
}

TEST_F(Freeplay, AChartThatCannotBeReadKeepsTheMenuRunning) {
    // One inner list per week, so the song with no chart becomes week 1's and takes the second
    // row.
    WeekData::songsNames = Dynamic::array({Dynamic::array({"Tutorial"}), Dynamic::array({"Nowhere-Song"})});
    auto menu = open<FreeplayState>("FreeplayState");
    ASSERT_TRUE(menu);
    tap(FlxKey::DOWN);
    // The icon matches the one The-Vornhallow has in the listing test although the song differs.
    EXPECT_EQ(menu->iconArray[1]->getCharacter(), "dudizor");
    tap(FlxKey::SPACE);
    EXPECT_FALSE(FreeplayState::vocals);
    tap(FlxKey::ENTER);
    EXPECT_EQ(plays("cancelMenu"), 1);
    // SetUp left this null, so a failed start must not have stored a partial chart.
    EXPECT_TRUE(GameState::SONG.isNull());
    // The same red line as the story menu's, naming the chart, above the hint bar.
    auto line = textShown(*menu, "Cannot start Nowhere-Song: its chart \"nowhere-song\"");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color, 0xFFFF4040u);
    EXPECT_LE(line->y + line->height, FlxG::height - 26);
    // Leaves time for a screen change wrongly begun by ENTER to show itself.
    seconds(1.5);
    EXPECT_EQ(screenName(), "FreeplayState");
    EXPECT_TRUE(textShown(*menu, "Cannot start Nowhere-Song"));
    tap(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 0) << "the menu still answers";
    EXPECT_FALSE(textShown(*menu, "Cannot start")) << "the line outlives the choice it was about";
    // A difficulty change clears it as well.
    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    ASSERT_TRUE(textShown(*menu, "Cannot start Nowhere-Song"));
    tap(FlxKey::LEFT);
    EXPECT_FALSE(textShown(*menu, "Cannot start"));
}

TEST_F(Freeplay, ResetOnYesClearsOneSongAtOneDifficulty) {
    Dynamic scores = Dynamic::record(), ratings = Dynamic::record();
    scores.set("Tutorial-evil", 9000);
    scores.set("Tutorial", 5000);
    scores.set("The-Vornhallow-evil", 7000);
    ratings.set("Tutorial-evil", 0.875);
    ratings.set("Tutorial", 0.5);
    // Stored before open() runs the title, so the scores arrive through the save as in a real
    // start. SetUp has emptied the maps in memory.
    saveBeforeStart("songScores", scores);
    saveBeforeStart("songRating", ratings);
    auto menu = open<FreeplayState>("FreeplayState");
    ASSERT_TRUE(menu);
    // Frozen under the fade-in, the score eases up once the screen runs.
    seconds(0.5);
    // A rating of 0.875 is 87.5 percent and shows as 87, so the display cuts the fraction off
    // instead of rounding.
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST: 9000 (87%)");

    tap(FlxKey::R);
    auto overlay = std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->alphabetArray[1]->text, "Tutorial (Evil)?");
    ASSERT_TRUE(overlay->icon);
    EXPECT_EQ(overlay->icon->getCharacter(), "gf");
    // Moves the choice to yes, which ENTER then confirms.
    tap(FlxKey::RIGHT);
    tap(FlxKey::ENTER);
    EXPECT_FALSE(menu->subState);
    EXPECT_EQ(Highscore::songScores["Tutorial-evil"], 0);
    EXPECT_DOUBLE_EQ(Highscore::songRating["Tutorial-evil"], 0);
    // The same song at another difficulty and another song at the same difficulty must both keep
    // their scores, which shows the reset goes by the full key of song plus suffix.
    EXPECT_EQ(Highscore::songScores["Tutorial"], 5000);
    EXPECT_DOUBLE_EQ(Highscore::songRating["Tutorial"], 0.5);
    EXPECT_EQ(Highscore::songScores["The-Vornhallow-evil"], 7000);
    // Read back from the save file, as clearing just the maps in memory would bring the old score
    // back at the next start.
    EXPECT_EQ(onDisk("tembra").get("songScores").get("Tutorial-evil").asInt(), 0);
    seconds(0.5);
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST: 0 (0%)");
}

TEST_F(Credits, SelectionSkipsTitlesAndWrapsBothWays) {
    auto menu = open<CreditsState>("CreditsState");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_EQ(plays("scrollMenu"), 1);
    EXPECT_FALSE(menu->colorTween);
    struct Step {
        int from, change, to;
    };
    // Each step repeats in the same direction until it lands on a selectable row. From 2, one down
    // passes 3 and 4 and stops at 5; from 1, one up meets the title at 0 and wraps to 27.
    for (auto [from, change, to] : std::vector<Step>{
             {1, -1, 27}, {27, 1, 1}, {2, 1, 5}, {5, -1, 2}, {13, -1, 11}, {11, 1, 13}, {19, 1, 21}}) {
        // Set directly to start each case from its own row without tapping there.
        menu->curSelected = from;
        menu->changeSelection(change);
        EXPECT_EQ(menu->curSelected, to) << from << " by " << change;
    }
    // By keys: titles are bold and never dimmed, people dimmed but the selected one, icons with their row.
    menu->curSelected = 1;
    // Called without a step, it stays on row 1 and refreshes the dimming after the direct
    // assignment.
    menu->changeSelection();
    tap(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 2);
    auto& rows = menu->grpOptions->members;
    EXPECT_TRUE(rows[0]->isBold);
    EXPECT_FALSE(rows[1]->isBold);
    EXPECT_DOUBLE_EQ(rows[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(rows[4]->alpha, 1);
    EXPECT_DOUBLE_EQ(rows[1]->alpha, 0.6);
    EXPECT_DOUBLE_EQ(rows[2]->alpha, 1);
    // There are fewer icons than rows because titles have none, so icon and row indexes differ:
    // icon 0 belongs to row 1 and is dimmed with it.
    EXPECT_EQ(menu->iconArray.size(), 21u);
    EXPECT_DOUBLE_EQ(menu->iconArray[0]->alpha, 0.6);
    EXPECT_EQ(menu->descText->text, CreditsState::creditsStuff.at(2).at(2).asString());
    EXPECT_TRUE(menu->colorTween);
}

TEST_F(Credits, AcceptOpensTheLinkWithAWebSchemeAndAnEmptyLinkOpensNothing) {
    auto menu = open<CreditsState>("CreditsState");
    ASSERT_TRUE(menu);
    tap(FlxKey::ENTER);
    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    tap(FlxKey::DOWN);
    // The second DOWN went from row 2 past the unselectable rows to 5, whose link field is empty.
    ASSERT_EQ(menu->curSelected, 5);
    ASSERT_EQ(CreditsState::creditsStuff.at(5).at(3).asString(), "");
    tap(FlxKey::ENTER);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tembrasil.example/velday",
                                                "http://tembrasil.example/nachtel"}));
    EXPECT_EQ(screenName(), "CreditsState") << "the screen stays";

    // BACK and ACCEPT together: both act.
    tap(FlxKey::UP);
    tapTogether({FlxKey::ENTER, FlxKey::ESCAPE});
    // UP returned to row 2, so its link is opened a second time and makes the third entry, even
    // though ESCAPE leaves the screen in the same frame.
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(plays("cancelMenu"), 1);
    ASSERT_TRUE(until("MainMenuState", 2));
}

} // namespace
