// The overlays over a song on the pack: pausing and resuming in time with the audio, the pause menu's rows,
// the rare pause screen with its chance forced, dying and retrying, and an achievement whose banner shows
// and whose unlock outlives the run.
#include <cmath>
#include <fstream>
#include <sstream>

#include "GameplayHarness.h"
#include "core/GameState.h"
#include "frontend/FlashingState.h"
#include "frontend/TitleState.h"
#include "gameplay/AchievementObject.h"
#include "gameplay/Achievements.h"
#include "gameplay/GameOverSubstate.h"
#include "gameplay/GitarooPause.h"
#include "gameplay/PauseSubState.h"
#include "platform/app/FlxGame.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxAnimation.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Json.h"
#include "sprites/Alphabet.h"
#include "sprites/Character.h"

namespace {

// Drives a real song screen with key presses and frame steps and checks what the overlays do to
// the clock, the audio, the run's flags and the save. SetUp() swaps in a backend that records
// sound events and puts shared statics to known values. A test then normally calls playing(),
// opens an overlay with pause() or by setting health to 0, finds it again through overlay(), and
// waits for a screen change with untilNew(). Most of what is compared lives in statics of
// PlayState, Conductor, Achievements and FlxG, which outlive the screens, so SetUp() and
// TearDown() both have to put them back.
class Overlays : public GameplayHarness {
protected:
    void SetUp() override {
        GameplayHarness::SetUp();
        // A skip raised in the base SetUp() returns from that function only, so without this check
        // the rest would run with the game not set up.
        if (IsSkipped()) return;
        FlxSave::clearCache();
        FlxG::save = FlxSave();
        Achievements::reset();
        // With chance at 0 an ordinary pause cannot turn into the rare screen at random. Tests
        // that want that screen set it to 100 afterwards.
        GitarooPause::chance = 0;
        PlayState::usedPractice = false;
        PlayState::changedDifficulty = false;
        // The old music is destroyed and let go before the backend changes, so FlxG::sound.music
        // cannot lead back to a sound from the previous backend.
        if (FlxG::sound.music) FlxG::sound.music->destroy();
        FlxG::sound.music = nullptr;
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
    }
    void TearDown() override {
        // Key state is held in FlxG::keys and not in the test. A test that stops at a failed
        // assertion between press and release would otherwise hand a held key to the next one.
        for (int k : {FlxKey::ENTER, FlxKey::ESCAPE, FlxKey::UP, FlxKey::DOWN, FlxKey::LEFT, FlxKey::RIGHT})
            FlxG::keys.releaseKey(k);
        // The chance is static, so a forced 100 would otherwise reach later tests in the same
        // process.
        GitarooPause::chance = 0.1;
        Achievements::reset();
        GameplayHarness::TearDown();
    }

    // The cast is unchecked and is valid because SetUp() installed a RecordingBackend. A test that
    // installs another kind must not call this or plays().
    RecordingBackend& audio() { return static_cast<RecordingBackend&>(FlxG::sound.backend()); }
    // This is a running total. To judge a single key press, take the count before it and subtract,
    // as the pause tests do.
    int plays(const std::string& id) { return audio().count(RecordingBackend::Event::Kind::Play, id); }

    // Null covers three cases: no screen, no overlay on it, or an overlay of another type.
    // EXPECT_FALSE(overlay<T>()) therefore shows that T is not open, not that nothing is.
    template <class T> std::shared_ptr<T> overlay() const {
        return FlxG::state ? std::dynamic_pointer_cast<T>(FlxG::state->subState) : nullptr;
    }
    template <class T> std::shared_ptr<T> screen() const { return std::dynamic_pointer_cast<T>(FlxG::state); }
    std::string screenName() const { return FlxG::state ? FlxG::state->className() : ""; }
    // Steps until the screen is a new one of that class, at most `limit` seconds.
    bool untilNew(const std::string& name, const std::shared_ptr<FlxState>& old, double limit = 6) {
        // The limit counts frames at 60 a second, so the default 6 allows 360. Comparing with
        // `old` matters on a restart, where the old and new screens are both "PlayState". The
        // caller's pointer also keeps the old screen alive, so the new one cannot reuse its
        // address.
        for (int i = 0; i < limit * 60 && (screenName() != name || FlxG::state == old); ++i)
            frames(1);
        // The condition is tested again instead of the loop counter, so a switch on the very last
        // frame still counts.
        return screenName() == name && FlxG::state != old;
    }

    // Into the song and past its start, the instrumental playing.
    void playing(double ms = 3000) {
        enterSong("tutorial");
        runUntil(ms);
        // A failed ASSERT leaves this helper only. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->playing());
    }
    std::shared_ptr<PauseSubState> pause() {
        // The result is null if the key opened something other than the pause menu, so callers
        // assert on it before use.
        press({FlxKey::ENTER});
        return overlay<PauseSubState>();
    }
    // Moves the pause selection to the row of that text and accepts it.
    void choose(const std::string& row) {
        auto p = overlay<PauseSubState>();
        ASSERT_TRUE(p);
        // The selection wraps, so a row that does not exist would keep this loop going forever.
        // Ten steps go round the five-row menu twice.
        for (int guard = 0; guard < 10 && p->menuItems[static_cast<size_t>(p->curSelected)] != row; ++guard)
            press({FlxKey::DOWN});
        // Checked before ENTER, so that a missing row fails here instead of accepting whichever
        // row the search stopped on.
        ASSERT_EQ(p->menuItems[static_cast<size_t>(p->curSelected)], row);
        press({FlxKey::ENTER});
    }
    void bindSlot() { FlxG::save.bind("tembra", "kettlebloom99"); }
    Dynamic onDisk() {
        std::ifstream in(saveHome / "kettlebloom99" / "MorrikEngine" / "kettlebloom99" / "tembra.json");
        std::stringstream ss;
        ss << in.rdbuf();
        // Reading through rdbuf() leaves the state of `in` alone, so this tests whether the file
        // could be opened. A missing file gives a null Dynamic, while an empty one still goes to
        // the parser.
        return in ? Json::parse(ss.str()) : Dynamic();
    }
};

const std::string SCROLL = "assets/sounds/scrollMenu.ogg";

} // namespace

TEST_F(Overlays, APauseFreezesTheSongAndItsAudioAndResumeCarriesOnInStep) {
    playing();
    const double before = Conductor::songPosition;
    const int scrolls = plays(SCROLL);
    auto p = pause();
    ASSERT_TRUE(p);
    EXPECT_TRUE(play->paused);
    EXPECT_EQ(plays(SCROLL) - scrolls, 1);
    EXPECT_EQ(p->curSelected, 0);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_EQ(p->cameras, std::vector<std::shared_ptr<FlxCamera>>{play->camOther});

    // Two seconds paused: no clock, no music, the pause track rising from silence.
    const double frozenAt = Conductor::songPosition;
    const double musicAt = FlxG::sound.music->time();
    seconds(2);
    // Exact equality is meant: a paused clock must not move at all, not even by a rounding step.
    EXPECT_EQ(Conductor::songPosition, frozenAt);
    EXPECT_EQ(FlxG::sound.music->time(), musicAt);
    // The volume climbs by about 0.01 a second, so two seconds give 0.02.
    EXPECT_NEAR(p->pauseMusic->volume, 0.02, 0.002);
    // The key press itself takes some frame time before the song stops, so the clock may move on a
    // little, but by less than 100 ms.
    EXPECT_LT(frozenAt - before, 100);
    press({FlxKey::ENTER}); // "Resume"
    EXPECT_FALSE(overlay<PauseSubState>());
    EXPECT_FALSE(play->paused);
    seconds(2);
    ASSERT_TRUE(FlxG::sound.music->playing());
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound.music->time(), 40);
    // Two seconds should add about 2000 ms. The bound of 1900 leaves roughly six frames for the
    // resume to take hold.
    EXPECT_GT(Conductor::songPosition, frozenAt + 1900);
}

TEST_F(Overlays, ThePauseRowsWrapAndUpAndDownTogetherStayPut) {
    playing();
    auto p = pause();
    ASSERT_TRUE(p);
    struct Case {
        std::initializer_list<int> keys;
        int selected;
        int sounds;
    };
    // The cases share one open menu and each starts where the one before ended, so their order
    // matters: 0 to 4, 4 to 0, then 0 to 4 and back to 0 with two sounds.
    const Case cases[] = {
        {{FlxKey::UP}, 4, 1},               // from "Resume" to "Exit to menu"
        {{FlxKey::DOWN}, 0, 1},             // and back round
        {{FlxKey::UP, FlxKey::DOWN}, 0, 2}, // up then down in one frame
    };
    for (const auto& c : cases) {
        const int before = plays(SCROLL);
        press(c.keys);
        EXPECT_EQ(p->curSelected, c.selected);
        EXPECT_EQ(plays(SCROLL) - before, c.sounds);
    }
    // The selected row is lit, the others dimmed.
    for (size_t i = 0; i < p->grpMenuShit->members.size(); ++i)
        EXPECT_EQ(p->grpMenuShit->members[i]->alpha, i == 0 ? 1.0 : 0.6) << i;
}

TEST_F(Overlays, RestartKeepsTheRunsFlagsButNotPracticeModeAndExitClearsThem) {
    // Set before the song is entered, so the later checks also show that starting a song does not
    // reset the count.
    PlayState::deathCounter = 3;
    playing();
    pause();
    choose("Toggle Practice Mode");
    choose("Botplay");
    auto p = overlay<PauseSubState>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(PlayState::practiceMode && PlayState::cpuControlled && PlayState::usedPractice);
    EXPECT_TRUE(p->practiceText->visible && p->botplayText->visible);
    // Switching practice off clears the mode but not usedPractice, which remembers that the run
    // had it on at some point.
    choose("Toggle Practice Mode");
    EXPECT_FALSE(PlayState::practiceMode);
    EXPECT_FALSE(p->practiceText->visible);
    EXPECT_TRUE(PlayState::usedPractice);
    // Practice goes back on so that the restart has something to clear. Otherwise the check that
    // it is off afterwards would pass without the restart doing anything.
    choose("Toggle Practice Mode");

    auto old = FlxG::state;
    choose("Restart Song");
    ASSERT_TRUE(untilNew("PlayState", old));
    EXPECT_EQ(PlayState::deathCounter, 3);
    EXPECT_TRUE(PlayState::cpuControlled);
    EXPECT_TRUE(PlayState::usedPractice);
    EXPECT_FALSE(PlayState::practiceMode);

    // The restarted song pauses with the same count, and leaving clears the run.
    play = screen<PlayState>();
    runUntil(3000);
    auto again = pause();
    ASSERT_TRUE(again);
    old = FlxG::state;
    choose("Exit to menu");
    // The flags are checked straight after the key press: they are cleared when the row is
    // accepted, while the screen change may take up to the two seconds allowed below.
    EXPECT_EQ(PlayState::deathCounter, 0);
    EXPECT_FALSE(PlayState::cpuControlled || PlayState::usedPractice || PlayState::changedDifficulty);
    for (int i = 0; i < 120 && FlxG::state == old; ++i)
        frames(1);
    EXPECT_NE(FlxG::state, old);
    EXPECT_NE(screenName(), "PlayState");
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_NE(FlxG::sound.music->assetId().find("freakyMenu"), std::string::npos);
}

TEST_F(Overlays, TheRarePauseScreenReplacesTheOverlayWhenTheChanceComesUp) {
    GitarooPause::chance = 100;
    PlayState::deathCounter = 2;
    playing();
    auto old = FlxG::state;
    press({FlxKey::ENTER});
    EXPECT_FALSE(overlay<PauseSubState>());
    ASSERT_TRUE(untilNew("GitarooPause", old));
    auto rare = screen<GitarooPause>();
    EXPECT_FALSE(FlxG::sound.music && FlxG::sound.music->playing());
    seconds(1.5); // its fade-in

    // This local name hides the fixture's frames(int) for the rest of the test. The pair is
    // (replay, cancel), and the chosen button shows frame 1, so {1, 0} means replay.
    auto frames = [](const GitarooPause& g) {
        return std::pair{g.replayButton->animation.curAnim->curFrame,
                         g.cancelButton->animation.curAnim->curFrame};
    };
    EXPECT_TRUE(rare->replaySelect);
    EXPECT_EQ(frames(*rare), (std::pair{1, 0}));
    press({FlxKey::LEFT, FlxKey::RIGHT}); // one flip for both
    EXPECT_FALSE(rare->replaySelect);
    EXPECT_EQ(frames(*rare), (std::pair{0, 1}));
    press({FlxKey::RIGHT});
    EXPECT_TRUE(rare->replaySelect);

    // Replay: the same song again, the run's count kept.
    press({FlxKey::ENTER});
    ASSERT_TRUE(untilNew("PlayState", rare));
    EXPECT_EQ(PlayState::deathCounter, 2);
}

TEST_F(Overlays, CancelOnTheRarePauseScreenEndsTheRunForTheMainMenu) {
    GitarooPause::chance = 100;
    PlayState::deathCounter = 2;
    // These start out set, so the checks after cancelling can tell that they were really cleared.
    PlayState::cpuControlled = true;
    PlayState::usedPractice = true;
    PlayState::isStoryMode = false;
    playing();
    auto old = FlxG::state;
    press({FlxKey::ENTER});
    ASSERT_TRUE(untilNew("GitarooPause", old));
    auto rare = screen<GitarooPause>();
    seconds(1.5);
    // Replay is selected when the screen opens, so one LEFT moves to cancel before ENTER accepts
    // it.
    press({FlxKey::LEFT});
    press({FlxKey::ENTER});
    EXPECT_EQ(PlayState::deathCounter, 0);
    EXPECT_FALSE(PlayState::cpuControlled || PlayState::usedPractice || PlayState::seenCutscene);
    EXPECT_TRUE(untilNew("MainMenuState", rare));
}

TEST_F(Overlays, NoRarePauseScreenWhenTheChanceDoesNotComeUp) {
    GitarooPause::chance = 0;
    playing();
    auto old = FlxG::state;
    // Each round opens the menu and accepts row 0, "Resume". Several rounds make a chance roll
    // that wrongly succeeds at 0 more likely to show up.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pause());
        press({FlxKey::ENTER});
    }
    EXPECT_EQ(FlxG::state, old);
}

TEST_F(Overlays, DyingShowsTheDeathLoopAndAcceptRetriesTheSameSong) {
    playing();
    // Health is set directly, and the next frame's update notices it and opens the death overlay.
    play->health = 0;
    frames(1);
    auto over = overlay<GameOverSubstate>();
    ASSERT_TRUE(over);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_EQ(plays("assets/sounds/tmb_loss_sfx.ogg"), 1);
    EXPECT_EQ(over->bf->animation.name(), "firstDeath");
    // The overlay puts its own tempo into the shared Conductor, replacing that of the song.
    EXPECT_EQ(Conductor::bpm, 100);

    // The death runs out: the game-over music starts once, the character loops, the clock follows the music.
    for (int i = 0; i < 600 && !over->bf->startedDeath; ++i)
        frames(1);
    ASSERT_TRUE(over->bf->startedDeath);
    EXPECT_TRUE(over->updateCamera);
    seconds(1);
    EXPECT_EQ(over->bf->animation.name(), "deathLoop");
    EXPECT_EQ(plays("assets/music/gameOver.ogg"), 1);
    ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->playing());
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound.music->time(), 20);

    // Accept three times: one confirm, one retry.
    auto old = FlxG::state;
    press({FlxKey::ENTER});
    press({FlxKey::ENTER});
    press({FlxKey::ENTER});
    EXPECT_EQ(over->bf->animation.name(), "deathConfirm");
    EXPECT_EQ(plays("assets/music/gameOverEnd.ogg"), 1);
    EXPECT_FALSE(FlxG::sound.music->playing());
    ASSERT_TRUE(untilNew("PlayState", old));
    EXPECT_EQ(PlayState::deathCounter, 1);
    auto retried = FlxG::state;
    // Three more seconds give a second retry, queued by the extra presses, time to appear. It
    // would replace the screen again and fail the comparison below.
    seconds(3);
    EXPECT_EQ(FlxG::state, retried);

    // The next death counts on.
    play = screen<PlayState>();
    runUntil(2000);
    play->health = 0;
    frames(1);
    EXPECT_TRUE(overlay<GameOverSubstate>());
    EXPECT_EQ(PlayState::deathCounter, 2);
}

TEST_F(Overlays, BackFromTheDeathScreenLeavesAndNoRetryFollows) {
    playing();
    play->health = 0;
    frames(1);
    ASSERT_TRUE(overlay<GameOverSubstate>());
    auto old = FlxG::state;
    press({FlxKey::ENTER});  // the retry starts...
    press({FlxKey::ESCAPE}); // ...and back overrides it
    EXPECT_EQ(PlayState::deathCounter, 0);
    // Runs the full 360 frames without stopping at the first change, so that a retry arriving
    // late, after the menu, would still be caught.
    for (int i = 0; i < 6 * 60; ++i)
        frames(1);
    EXPECT_NE(FlxG::state, old);
    EXPECT_NE(screenName(), "PlayState");
}

TEST_F(Overlays, HoldingANoteLongEnoughShowsTheBannerAndTheUnlockOutlivesTheRun) {
    // Bound before the unlock happens, so that it is written to the file that onDisk() reads.
    bindSlot();
    playing();
    // Twenty seconds into a held sing pose.
    FlxG::keys.pressKey(FlxKey::LEFT);
    // The key gets a frame of its own first, so whatever the press does to the character is over
    // before the pose and timer are set by hand.
    frames(1);
    play->boyfriend->playAnim("singLEFT", true);
    play->boyfriend->holdTimer = 25;
    frames(1);
    FlxG::keys.releaseKey(FlxKey::LEFT);
    EXPECT_TRUE(Achievements::isUnlocked(11));
    auto banner = std::dynamic_pointer_cast<AchievementObject>(play->achievementObj);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->cameras, std::vector<std::shared_ptr<FlxCamera>>{play->camOther});
    EXPECT_EQ(plays("assets/sounds/confirmMenu.ogg"), 1);

    // The song goes on under it; the banner fades in, stays, fades out and lets go.
    const double at = Conductor::songPosition;
    seconds(1.5);
    EXPECT_GT(Conductor::songPosition, at + 1400);
    EXPECT_DOUBLE_EQ(banner->alpha, 1);
    seconds(2.1);
    EXPECT_FALSE(play->achievementObj);
    // The song has let go of the banner, but the test's own pointer keeps it alive, so its final
    // alpha can still be read.
    EXPECT_DOUBLE_EQ(banner->alpha, 0);

    // Once given, never again.
    FlxG::keys.pressKey(FlxKey::LEFT);
    play->boyfriend->playAnim("singLEFT", true);
    play->boyfriend->holdTimer = 25;
    frames(2);
    FlxG::keys.releaseKey(FlxKey::LEFT);
    EXPECT_FALSE(play->achievementObj);

    // On disk now, and read back by the next start of the game.
    Dynamic saved = onDisk();
    ASSERT_TRUE(saved.get("achievementsUnlocked").isArray());
    EXPECT_EQ(saved.get("achievementsUnlocked").at(0).asString(), "oversinging");

    // A new start of the program is imitated by hand: the old game and screens go first, then the
    // statics that a fresh process would have at their initial values.
    main->game.reset();
    main.reset();
    play.reset();
    Achievements::reset();
    // Without this the save could be served from memory, and the test would not show that the file
    // was read.
    FlxSave::clearCache();
    FlxG::save = FlxSave();
    Main::titleFactory = nullptr;
    TitleState::initialized = false;
    TitleState::closedState = false;
    FlashingState::leftState = false;
    // Makes sure nothing in memory still holds the unlock, so the final check can succeed only
    // through what boot() loads.
    ASSERT_FALSE(Achievements::isUnlocked(11));
    boot();
    frames(2);
    EXPECT_TRUE(Achievements::isUnlocked(11));
}

TEST_F(Overlays, AChangedAchievementsEntryInTheSaveIsReadAsFarAsItMakesSense) {
    struct Case {
        const char* what;
        Dynamic unlocked;
        Dynamic deaths;
        std::vector<int> expectUnlocked;
        int expectDeaths;
    };
    // In "odd entries" the number, the null and the unknown tag are skipped, while "ur_good" gives
    // id 9 and "hype" gives 12. A death count that is not a number reads as 0.
    const Case cases[] = {
        {"not a list", Dynamic("ur_good"), Dynamic(7), {}, 7},
        {"odd entries",
         Dynamic::array({1, "ur_good", Dynamic(), "from_elsewhere", "hype"}),
         Dynamic("many"),
         {9, 12},
         0},
        {"absent", Dynamic(), Dynamic(), {}, 0},
    };
    bindSlot();
    for (const auto& c : cases) {
        Achievements::reset();
        FlxG::save.data.set("achievementsUnlocked", c.unlocked);
        FlxG::save.data.set("henchmenDeath", c.deaths);
        Achievements::loadAchievements();
        // Every id is checked, not just the expected ones, so an entry that unlocks the wrong
        // achievement fails too.
        for (int id = 0; id < Achievements::COUNT; ++id) {
            bool want =
                std::find(c.expectUnlocked.begin(), c.expectUnlocked.end(), id) != c.expectUnlocked.end();
            EXPECT_EQ(Achievements::isUnlocked(id), want) << c.what << " id " << id;
        }
        EXPECT_EQ(Achievements::henchmenDeath, c.expectDeaths) << c.what;
    }

    // A tag this game does not know is written back with the new unlock.
    Achievements::reset();
    FlxG::save.data.set("achievementsUnlocked", Dynamic::array({"from_elsewhere", "hype"}));
    Achievements::loadAchievements();
    Achievements::unlockAchievement(15);
    Dynamic saved = onDisk().get("achievementsUnlocked");
    std::vector<std::string> tags;
    for (size_t i = 0; i < saved.size(); ++i)
        tags.push_back(saved.at(i).asString());
    // Known tags come first, 12 then 15, and the unknown one follows them although it stood first
    // in the loaded list.
    EXPECT_EQ(tags, (std::vector<std::string>{"hype", "debugger", "from_elsewhere"}));
}

TEST_F(Overlays, AchievementConditionsAtTheEndOfASong) {
    playing();
    auto& ps = *play;
    // The context each case changes from: a finished free-play song, no flag set.
    auto base = [&] {
        // An achievement already held is not given again, so each case must start with none
        // unlocked.
        Achievements::reset();
        PlayState::isStoryMode = false;
        PlayState::usedPractice = PlayState::practiceMode = PlayState::cpuControlled = false;
        PlayState::changedDifficulty = false;
        PlayState::storyDifficulty = 0;
        PlayState::storyWeek = 1;
        PlayState::storyPlaylist = {};
        PlayState::campaignMisses = 0;
        ps.songMisses = 0;
        ps.ratingPercent = 0.5;
        ps.boyfriendIdled = true;
        // All four keys count as used, and the character as having idled, so that neither of those
        // two achievements gets in the way of the other cases.
        ps.keysPressed = {true, true, true, true};
        ps.SONG.set("song", "Tutorial");
        ClientPrefs::framerate = 120;
        ClientPrefs::lowQuality = false;
    };
    // The ids asked for, in order of preference. 0, 10 and 11 are left out, so no case here can
    // return them.
    const std::vector<int32_t> END = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15};
    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t given;
    };
    const Case cases[] = {
        {"nothing earned", [] {}, -1},
        {"a missless week on Evil",
         [&] {
             // A playlist with a single entry stands for the last song of the week, the point
             // where a whole week can be judged.
             PlayState::isStoryMode = true;
             PlayState::storyDifficulty = 1;
             PlayState::storyPlaylist = {"The-Vornhallow"};
         },
         1},
        {"the same with one miss in the week",
         [&] {
             // The miss is in the week's total while songMisses stays 0, as if it came from an
             // earlier song.
             PlayState::isStoryMode = true;
             PlayState::storyDifficulty = 1;
             PlayState::campaignMisses = 1;
         },
         -1},
        {"the same on Canon", [&] { PlayState::isStoryMode = true; }, -1},
        {"the same after practice",
         [&] {
             PlayState::isStoryMode = true;
             PlayState::storyDifficulty = 1;
             PlayState::usedPractice = true;
         },
         -1},
        {"a rating under 20%", [&] { ps.ratingPercent = 0.1; }, 8},
        {"under 20% in practice mode",
         [&] {
             // The same rating earns id 8 in the case above; practice mode alone withholds it.
             ps.ratingPercent = 0.1;
             PlayState::practiceMode = true;
         },
         -1},
        {"a full rating", [&] { ps.ratingPercent = 1; }, 9},
        {"a full rating by the computer",
         [&] {
             ps.ratingPercent = 1;
             PlayState::cpuControlled = true;
         },
         -1},
        {"no rating at all", [&] { ps.ratingPercent = std::nan(""); }, -1},
        {"never idle", [&] { ps.boyfriendIdled = false; }, 12},
        {"two keys",
         [&] {
             ps.keysPressed = {true, false, false, true};
         },
         13},
        {"a toaster",
         [&] {
             ClientPrefs::framerate = 60;
             ClientPrefs::lowQuality = true;
             ClientPrefs::globalAntialiasing = false;
             ClientPrefs::imagesPersist = false;
         },
         14},
        {"the test song", [&] { ps.SONG.set("song", "TEST"); }, 15},
        {"two at once: the first of the list",
         [&] {
             // Both 9 and 15 are earned here. 9 comes earlier in END, and one call gives at most
             // one id.
             ps.ratingPercent = 1;
             ps.SONG.set("song", "test");
         },
         9},
    };
    const bool aa = ClientPrefs::globalAntialiasing;
    for (const auto& c : cases) {
        base();
        c.change();
        EXPECT_EQ(ps.checkForAchievement(END), c.given) << c.what;
        if (c.given >= 0) {
            EXPECT_TRUE(Achievements::isUnlocked(c.given)) << c.what;
            // Asks only that the same id does not come back. A second call may give another one,
            // as in the last case, where 15 is still open.
            EXPECT_NE(ps.checkForAchievement(END), c.given) << c.what << ", asked again";
        }
    }
    // Client preferences are static and outlive the test, so the changed ones are put back after
    // the loop.
    ClientPrefs::globalAntialiasing = aa;
    ClientPrefs::framerate = 60;
    ClientPrefs::lowQuality = false;

    // Henchmen deaths are in no request; the id alone does it.
    base();
    Achievements::henchmenDeath = 100;
    EXPECT_EQ(ps.checkForAchievement(END), -1);
    EXPECT_EQ(ps.checkForAchievement({10}), 10);
}

TEST_F(Overlays, TheBannerFinishesOnceAfterItsFadesAndNeverWhenDestroyedBefore) {
    playing();
    int finished = 0;
    auto banner = std::make_shared<AchievementObject>(5, nullptr);
    banner->onFinish = [&] { ++finished; };
    EXPECT_EQ(banner->cameras, FlxCamera::defaultCameras);
    // The fifth cell of the grid, counted row by row from 0.
    auto icon = banner->members.back();
    ASSERT_TRUE(icon->animation.curAnim);
    EXPECT_EQ(icon->animation.curAnim->frameIndex(), 5);
    EXPECT_EQ(icon->width, 100);

    // A second banner, started alongside the first, is destroyed halfway to show that its pending
    // tweens do not call onFinish later.
    auto dropped = std::make_shared<AchievementObject>(0, play->camOther);
    int droppedFinished = 0;
    dropped->onFinish = [&] { ++droppedFinished; };
    EXPECT_EQ(dropped->members.front()->cameras, std::vector<std::shared_ptr<FlxCamera>>{play->camOther});

    // Steps the tween manager directly in 10 ms updates, without running game frames. Adding 0.5
    // rounds to the nearest count, so 0.25 s gives 25 updates even if the product lands just under
    // a whole number.
    auto tick = [](double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i)
            FlxTween::globalManager.update(0.01);
    };
    tick(0.25);
    // A quarter of a second in, the banner is half visible, which fits a fade of half a second.
    EXPECT_NEAR(banner->alpha, 0.5, 0.03);
    tick(1.75);
    dropped->destroy();
    EXPECT_DOUBLE_EQ(banner->alpha, 1);
    // The steps add up to 3.4 s here and 3.6 s after the next one, so the finish has to fall
    // between the two.
    tick(1.4);
    EXPECT_EQ(finished, 0);
    tick(0.2);
    EXPECT_EQ(finished, 1);
    // Five more seconds show that the callback does not come a second time, and that the destroyed
    // banner stays silent well past its own end.
    tick(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(droppedFinished, 0);
}
