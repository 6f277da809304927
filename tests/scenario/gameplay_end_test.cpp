// The end of a song: story weeks played song after song to the story menu, free play, the saves, and the
// endings that must not lose progress (a missing next chart, a script ending the song twice).
#include <cmath>

#include "GameplayHarness.h"
#include "GameplayScript.h"
#include "core/Highscore.h"
#include "frontend/Screens.h"
#include "gameplay/Achievements.h"
#include "platform/app/FlxTransitionableState.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"

namespace {

// The placeholder's name when the current screen is a menu not built yet.
// The screen the song left for: a built menu by its class name, or the placeholder of one not built yet.
std::string menuShown() {
    // With no screen up the name is empty, so a wait for a menu's name compares false and goes on
    // stepping. The placeholder is asked first, because its own class name would not tell which
    // menu it stands for.
    if (!FlxG::state) return std::string();
    if (auto p = std::dynamic_pointer_cast<PlaceholderState>(FlxG::state)) return p->screenName;
    return FlxG::state->className();
}

} // namespace

// The playlist, campaign totals, week locks and score tables are statics that outlive a screen, so
// each test starts from values set here and hands back neutral ones.
class EndOfSong : public GameplayHarness {
protected:
    void SetUp() override {
        GameplayHarness::SetUp();
        // A skip raised in the base set-up only returns from that function, so it has to be
        // checked here before going on.
        if (IsSkipped()) return;
        // These are about the end of a song itself: no achievement banner may hold it up.
        for (int32_t id = 0; id < Achievements::COUNT; ++id)
            Achievements::achievementsUnlocked.at(id).setAt(1, true);
        Highscore::songScores.clear();
        Highscore::songRating.clear();
        PlayState::storyPlaylist.clear();
        PlayState::storyWeek = 0;
        PlayState::storyDifficulty = 0;
        PlayState::campaignScore = 0;
        PlayState::campaignMisses = 0;
        PlayState::changedDifficulty = false;
        PlayState::usedPractice = false;
        // Two weeks with the second closed are enough to tell whether finishing week 0 opens index
        // 1.
        GameState::weekUnlocked = {true, false};
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }
    void TearDown() override {
        Achievements::reset();
        PlayState::isStoryMode = false;
        PlayState::storyPlaylist.clear();
        // A song followed by another hands its camera on through these two statics. Left set, they
        // would reach the first screen of a later test.
        PlayState::prevCamFollow.reset();
        PlayState::prevCamFollowPos = nullptr;
        GameState::weekUnlocked = std::vector<bool>(7, true);
        GameplayHarness::TearDown();
    }
    // Steps frames until `done` holds, at most `limit` seconds of game time.
    template <typename F> bool runUntil(F done, double limit) {
        // Sixty frames make a second, so a limit of 2 is 120 frames. The condition is read before
        // each frame and once more after the last, so one met by the very last frame still counts.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Null while a menu is showing, so callers test it before comparing or using it.
    std::shared_ptr<PlayState> current() const { return std::dynamic_pointer_cast<PlayState>(FlxG::state); }
};

TEST_F(EndOfSong, TwoSongWeekPlaysThroughToTheStoryMenu) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    PlayState::cpuControlled = true; // the computer plays the player's notes; the flag carries over the week
    PlayState::storyPlaylist = {"Tutorial", "The-Vornhallow"};
    enterSong("tutorial");
    // This second owner keeps the first screen alive after the game has left it, so its fields can
    // still be read and compared below.
    auto first = play;
    // Each song's script sets the score when the song ends: what is saved is what the scripts leave.
    auto endWith = [](PlayState* ps, int32_t score) {
        // The score is set from inside the event, and the checks below find it in the tables, so
        // saving comes after the scripts are told. The empty result leaves the ending to run its
        // course.
        return [ps, score](const std::string& e, const std::vector<Dynamic>&) -> Dynamic {
            if (e == "onEndSong") ps->songScore = score;
            return {};
        };
    };
    auto script1 = RecordingScript::attach(*first);
    script1->onCall = endWith(first.get(), 4321);

    // Both songs run in the same class of screen, so the change shows only as a different object.
    // The limit is 70 seconds of game time, 4200 frames.
    ASSERT_TRUE(runUntil([&] { return current() && current() != first; }, 70))
        << "the first song never ended: " << (FlxG::state ? FlxG::state->className() : "no screen") << " at "
        << Conductor::songPosition << " ms, ended " << first->endingSong << " music "
        << (FlxG::sound.music ? FlxG::sound.music->length() : -1) << " at "
        << (FlxG::sound.music ? FlxG::sound.music->time() : -1) << " playing "
        << (FlxG::sound.music && FlxG::sound.music->playing()) << " paused " << first->paused << " starting "
        << first->startingSong;
    EXPECT_EQ(script1->count("onEndSong"), 1);
    EXPECT_TRUE(first->endingSong);
    EXPECT_FALSE(first->timeTxt->visible);
    // Read from the screen rather than taken to be 0, as the week's total is checked against it
    // now and again after the second song.
    const int32_t firstMisses = first->songMisses;
    EXPECT_EQ(Highscore::getScore("Tutorial", 0), 4321);
    EXPECT_EQ(PlayState::campaignScore, 4321);
    EXPECT_TRUE(PlayState::cpuControlled) << "kept for the next song of the week";
    EXPECT_EQ(PlayState::campaignMisses, firstMisses);
    // The finished song leaves the front of the list, so the song now playing stands at its head.
    EXPECT_EQ(PlayState::storyPlaylist, std::vector<std::string>{"The-Vornhallow"});
    EXPECT_FALSE(GameState::weekUnlocked[1]) << "the week is not over yet";

    // The second song follows at once, with the camera where the first left it.
    auto second = current();
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "The-Vornhallow");
    EXPECT_EQ(second->camFollowPos, first->camFollowPos);
    // The new screen has taken the camera over and emptied the static.
    EXPECT_FALSE(PlayState::prevCamFollowPos);
    auto script2 = RecordingScript::attach(*second);
    script2->onCall = endWith(second.get(), 1234);

    ASSERT_TRUE(runUntil([] { return menuShown() == "StoryMenuState"; }, 90)) << "the week never ended";
    EXPECT_EQ(script2->count("onEndSong"), 1);
    // Still one: the first song's script heard nothing of the second song's ending.
    EXPECT_EQ(script1->count("onEndSong"), 1);
    EXPECT_TRUE(script2->stopped) << "the left screen's scripts are stopped";
    EXPECT_EQ(script2->calls.back().event, "onDestroy");
    EXPECT_EQ(PlayState::campaignScore, 4321 + 1234);
    EXPECT_EQ(PlayState::campaignMisses, firstMisses + second->songMisses);
    EXPECT_TRUE(PlayState::storyPlaylist.empty());
    EXPECT_EQ(Highscore::getScore("The-Vornhallow", 0), 1234);
    EXPECT_EQ(Highscore::getWeekScore(0, 0), 4321 + 1234);
    EXPECT_FALSE(PlayState::cpuControlled) << "cleared at the end of the week";
    EXPECT_TRUE(GameState::weekUnlocked[1]);
    // Read from the save data and not from the static list, to show that the opened week was
    // stored too.
    Dynamic saved = FlxG::save.data.get("weekUnlocked");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved.at(0).asBool() && saved.at(1).asBool());
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing()) << "the menu music plays";
}

TEST_F(EndOfSong, FreePlayReturnsToFreeplayAndAStoppingScriptChangesNothing) {
    PlayState::cpuControlled = true;
    PlayState::changedDifficulty = true;
    PlayState::usedPractice = true;
    enterSong("tutorial");
    auto script = RecordingScript::attach(*play);
    script->onCall = [](const std::string& e, const std::vector<Dynamic>&) -> Dynamic {
        // The script asks for the ending to be stopped, yet the score, the cleared flags and the
        // change of menu below all follow.
        return e == "onEndSong" ? Dynamic(ScriptHost::Function_Stop) : Dynamic();
    };
    play->songScore = 1234;
    play->ratingPercent = NAN;
    // Called directly, so the song need not play out. The saves and flags are checked as soon as
    // it returns; only the change of screen needs frames.
    play->endSong();
    EXPECT_EQ(Highscore::getScore("Tutorial", 0), 1234);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Tutorial", 0), 0) << "a rating not yet known is saved as 0";
    EXPECT_FALSE(PlayState::cpuControlled || PlayState::changedDifficulty || PlayState::usedPractice);
    EXPECT_TRUE(play->unspawnNotes.empty() && play->notes->members.empty());
    EXPECT_FALSE(play->canPause);
    EXPECT_TRUE(runUntil([] { return menuShown() == "FreeplayState"; }, 2));
    EXPECT_EQ(script->count("onEndSong"), 1);
}

TEST_F(EndOfSong, AWeekWhoseScoreIsNotValidStillOpensTheNextWeek) {
    PlayState::isStoryMode = true;
    PlayState::storyPlaylist = {"Tutorial"};
    // With two weeks, index 1 is the last and no index 2 exists to open.
    PlayState::storyWeek = 1; // the last week opens itself again
    GameState::weekUnlocked = {true, false};
    enter(makeChart("Tutorial", 100, {{false, {}}})); // made in code: validScore is not set
    play->songScore = 500;
    play->endSong();
    EXPECT_TRUE(Highscore::songScores.empty()) << "neither the song nor the week score is saved";
    EXPECT_TRUE(GameState::weekUnlocked[1]);
    EXPECT_TRUE(FlxG::save.data.get("weekUnlocked").at(1).asBool());
    EXPECT_TRUE(runUntil([] { return menuShown() == "StoryMenuState"; }, 2));
}

TEST_F(EndOfSong, AMissingNextChartEndsTheWeekAtTheStoryMenuKeepingTheScore) {
    PlayState::isStoryMode = true;
    // Once "Tutorial" is taken off, the name at the head of the list has no chart to load.
    PlayState::storyPlaylist = {"Tutorial", "No-Such-Song"};
    enterSong("tutorial");
    play->songScore = 700;
    play->endSong();
    EXPECT_EQ(Highscore::getScore("Tutorial", 0), 700);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial") << "the chart in force is kept";
    EXPECT_FALSE(GameState::weekUnlocked[1]) << "a week not finished opens nothing";
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    EXPECT_TRUE(runUntil([] { return menuShown() == "StoryMenuState"; }, 2));
}

TEST_F(EndOfSong, AScriptEndingTheSongAgainNeitherRecursesNorSkipsASong) {
    PlayState::isStoryMode = true;
    // Three entries make a double ending visible: one ending leaves two songs with
    // "The-Vornhallow" next, a second would leave one.
    PlayState::storyPlaylist = {"Tutorial", "The-Vornhallow", "Tutorial"};
    enterSong("tutorial");
    auto script = RecordingScript::attach(*play);
    PlayState* ps = play.get(); // not owned: the screen holds the script
    script->onCall = [ps](const std::string& e, const std::vector<Dynamic>&) -> Dynamic {
        // This call arrives while the first ending is still telling the scripts. If it were not
        // turned away, it would raise the event again without end.
        if (e == "onEndSong") ps->endSong();
        return {};
    };
    play->endSong();
    // The same request once more, this time after the first ending has returned.
    play->endSong();
    EXPECT_EQ(script->count("onEndSong"), 1);
    EXPECT_EQ(PlayState::storyPlaylist.size(), 2u);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "The-Vornhallow");
}

TEST_F(EndOfSong, ANoteOffsetDelaysTheEndingByItsLength) {
    // 200 ms is 12 frames. After 9 frames (150 ms) the ending must still be waiting, and after 14
    // (about 233 ms) it must have begun.
    ClientPrefs::noteOffset = 200;
    enterSong("tutorial");
    play->finishSong();
    EXPECT_FALSE(play->endingSong);
    // The clock display and the vocals stop at once; only the ending itself waits for the offset.
    EXPECT_FALSE(play->updateTime);
    EXPECT_DOUBLE_EQ(play->vocals->volume, 0);
    frames(9);
    EXPECT_FALSE(play->endingSong);
    frames(5);
    EXPECT_TRUE(play->endingSong);
    // The preference is static, so it is put back for the tests that follow.
    ClientPrefs::noteOffset = 0;
}
