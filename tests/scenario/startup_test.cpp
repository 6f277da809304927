#include "GameHarness.h"

#include "core/MusicBeatState.h"
#include "frontend/TitleState.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"

namespace {
class Landing : public MusicBeatState {
public:
    int creates = 0;
    void create() override {
        ++creates;
        MusicBeatState::create();
    }
};
} // namespace

using Startup = GameHarness;

TEST_F(Startup, TitleRunsOnThePackAndAFadedSwitchLands) {
    boot([] { return std::make_shared<TitleState>(); });
    seconds(1.5);
    ASSERT_TRUE(FlxG::state);
    // An empty save: the title has sent the player to the flashing-lights warning.
    EXPECT_STREQ(FlxG::state->className(), "FlashingState");

    auto landing = std::make_shared<Landing>();
    MusicBeatState::switchState(landing);
    // The out-fade covers the title first; the switch happens once it has.
    seconds(0.1);
    EXPECT_NE(FlxG::state, landing);
    seconds(1.5);
    EXPECT_EQ(FlxG::state, landing);
    EXPECT_EQ(landing->creates, 1);
}

TEST_F(Startup, MenuMusicFromThePackFollowsTheSimulatedClock) {
    boot([] { return std::make_shared<TitleState>(); });
    FlxG::sound.playMusic("assets/music/freakyMenu.ogg", 0.7);
    ASSERT_TRUE(FlxG::sound.music);
    seconds(0.1);
    double t0 = FlxG::sound.music->time();
    seconds(2);
    double t1 = FlxG::sound.music->time();
    EXPECT_GT(FlxG::sound.music->length(), 10000);
    EXPECT_NEAR(t1 - t0, 2000, 40);
    // The music survives a screen switch.
    FlxG::switchState(std::make_shared<Landing>());
    seconds(0.5);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
}
