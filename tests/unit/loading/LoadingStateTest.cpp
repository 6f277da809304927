/*
 * Checks how LoadingState picks the week's level, builds the song's audio ids, stops music and
 * switches to a target state. The inputs are the globals PlayState::storyWeek and PlayState::SONG;
 * the results are read from Paths::currentLevel, the returned target and FlxG::state. Because
 * those globals outlive a test, storyWeek goes back to 0 and SONG to its saved value at the end of
 * the tests that change them.
 */
#include <gtest/gtest.h>

#include "core/LoadingState.h"
#include "core/MusicBeatState.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxTransitionableState.h"
#include "unit/paths/TempTree.h"
#include "unit/sound/SoundTestSupport.h"

TEST(LoadingState, GetNextStateSetsTheWeekLevelAndReturnsTheTarget) {
    TempTree t;
    t.write("assets/week1/images/stage.png");
    t.write("assets/tutorial/images/stage.png");
    Assets::init();
    auto target = std::make_shared<PlayState>();
    struct Case {
        int32_t week;
        const char* level;
        const char* image;
    } cases[] = {
        {1, "week1", "week1:assets/week1/images/stage.png"},
        {0, "tutorial", "tutorial:assets/tutorial/images/stage.png"},
        {5, "week0", "assets/images/stage.png"},
    };
    // Week 5 gives the level "week0", which has no image in this tree, so getPath falls back to
    // the plain assets/ form. That file does not exist either: the fallback path is returned
    // unchecked.
    for (const auto& c : cases) {
        PlayState::storyWeek = c.week;
        EXPECT_EQ(LoadingState::getNextState(target, true), target);
        EXPECT_EQ(Paths::currentLevel, c.level);
        EXPECT_EQ(Paths::getPath("images/stage.png", "IMAGE"), c.image);
    }
    PlayState::storyWeek = 0;
}

TEST(LoadingState, SongAudioIdsFollowTheChart) {
    Dynamic saved = PlayState::SONG;
    // Without a chart there is no song name to build from, so the call throws instead of returning
    // a partial id.
    PlayState::SONG = nullptr;
    EXPECT_THROW(LoadingState::getSongPath(), std::logic_error);
    // The song name is lower-cased and keeps its hyphen, while Inst and Voices keep their
    // capitals. No files are written here, as the ids come from the name alone.
    PlayState::SONG = Dynamic::record({{"song", "The-Vornhallow"}});
    EXPECT_EQ(LoadingState::getSongPath(), "songs:assets/songs/the-vornhallow/Inst.ogg");
    EXPECT_EQ(LoadingState::getVocalPath(), "songs:assets/songs/the-vornhallow/Voices.ogg");
    PlayState::SONG = saved;
}

using LoadingStateMusic = RecordingSoundTest;

TEST_F(LoadingStateMusic, StopsTheMusicOnlyWhenAsked) {
    auto target = std::make_shared<PlayState>();
    EXPECT_EQ(LoadingState::getNextState(target, true), target) << "no music yet";

    auto music = FlxG::sound.playMusic("song");
    // Half a second of playback moves the time off 0; without it the rewind check at the end would
    // prove nothing.
    frames(30);
    ASSERT_TRUE(music->playing());
    // Leaving out the second argument keeps the music running.
    EXPECT_EQ(LoadingState::getNextState(target), target);
    frames(1);
    EXPECT_TRUE(music->playing());
    EXPECT_GT(music->time(), 0);

    LoadingState::getNextState(target, true);
    EXPECT_FALSE(music->playing());
    EXPECT_EQ(music->time(), 0) << "stopping rewinds";
}

namespace {
class MenuScreen : public MusicBeatState {
public:
};
} // namespace

TEST(LoadingState, LoadAndSwitchStateEntersTheTargetThroughTheFade) {
    TempTree t;
    Assets::init();
    FlxG::sound.music = nullptr;
    // Both fades must run: the check that the menu is still current right after the call relies on
    // the out-fade taking time.
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    Application::current().init(WindowConfig{}, true);
    auto menu = std::make_shared<MenuScreen>();
    auto game = std::make_unique<FlxGame>(
        1280, 720, [&] { return menu; }, 1, 60, 60, true, false);
    game->step(1.0 / 60, 1);

    PlayState::storyWeek = 1;
    auto target = std::make_shared<PlayState>();
    LoadingState::loadAndSwitchState(target, true);
    EXPECT_EQ(Paths::currentLevel, "week1") << "set before the out-fade starts";
    EXPECT_EQ(FlxG::state, menu);
    // One second covers the fade, after which the target itself is the current state.
    game->step(1.0 / 60, 60);
    EXPECT_EQ(FlxG::state, target);
    game.reset();
    PlayState::storyWeek = 0;
}
