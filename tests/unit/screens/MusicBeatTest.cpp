// The screen bases: steps and beats from the song clock, their hooks, and the switch with fades.
#include <gtest/gtest.h>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/CustomFadeTransition.h"
#include "core/MusicBeatState.h"
#include "core/MusicBeatSubstate.h"
#include "core/Paths.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/reflect/Builder.h"

namespace {

std::vector<std::string> calls;

class BeatScreen : public MusicBeatState {
public:
    int created = 0;
    void create() override {
        ++created;
        MusicBeatState::create();
    }
    void stepHit() override {
        calls.push_back("step " + std::to_string(curStep));
        MusicBeatState::stepHit();
    }
    void beatHit() override { calls.push_back("beat " + std::to_string(curBeat)); }
};

class BeatOverlay : public MusicBeatSubstate {
public:
    void beatHit() override { calls.push_back("beat " + std::to_string(curBeat)); }
};

// Song-clock statics back to their start values around every test.
struct ClockFixture : ::testing::Test {
    void SetUp() override {
        calls.clear();
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap.clear();
        Conductor::songPosition = 0;
        ClientPrefs::noteOffset = 0;
    }
    void TearDown() override {
        Conductor::changeBPM(100);
        Conductor::bpmChangeMap.clear();
        Conductor::songPosition = 0;
        ClientPrefs::noteOffset = 0;
    }
};

using ScreenClock = ClockFixture;

TEST_F(ScreenClock, StepsBeatsAndHooksFollowThePosition) {
    auto screen = std::make_shared<BeatScreen>();
    auto overlay = std::make_shared<BeatOverlay>();
    struct Case {
        double position;
        int step, beat;
        std::vector<std::string> screenCalls;
        std::vector<std::string> overlayCalls;
    } cases[] = {
        {0, 0, 0, {}, {}},
        {149.9, 0, 0, {}, {}},
        {150, 1, 0, {"step 1"}, {}},
        {600, 4, 1, {"step 4", "beat 1"}, {"beat 1"}},
        {-1, -1, -1, {}, {}}, // the countdown before a song: no hooks at or below step 0
        {0, 0, 0, {}, {}},
        {450, 3, 0, {"step 3"}, {}},
        {900, 6, 1, {"step 6"}, {}}, // a skipped step is not replayed
        {1200, 8, 2, {"step 8", "beat 2"}, {"beat 2"}},
        {1200, 8, 2, {}, {}},        // no change, no call
        {300, 2, 0, {"step 2"}, {}}, // a restart moves back and hits again
    };
    for (const auto& c : cases) {
        Conductor::songPosition = c.position;
        calls.clear();
        screen->update(1.0 / 60);
        EXPECT_EQ(screen->curStep, c.step) << c.position;
        EXPECT_EQ(screen->curBeat, c.beat) << c.position;
        EXPECT_EQ(calls, c.screenCalls) << c.position;
        calls.clear();
        overlay->update(1.0 / 60);
        EXPECT_EQ(overlay->curStep, c.step) << c.position;
        EXPECT_EQ(overlay->curBeat, c.beat) << c.position;
        EXPECT_EQ(calls, c.overlayCalls) << c.position;
    }
}

TEST_F(ScreenClock, NoteDelayAndTempoChangesCountDifferentlyOnScreensAndOverlays) {
    auto screen = std::make_shared<BeatScreen>();
    auto overlay = std::make_shared<BeatOverlay>();
    // The screen subtracts the note delay; the overlay does not.
    ClientPrefs::noteOffset = 20;
    Conductor::songPosition = 160;
    screen->updateCurStep();
    overlay->updateCurStep();
    EXPECT_EQ(screen->curStep, 0);
    EXPECT_EQ(overlay->curStep, 1);

    // Exactly at a change the screen already counts from it, the overlay still from the start.
    ClientPrefs::noteOffset = 0;
    Conductor::bpmChangeMap = {{32, 4800, 200}};
    Conductor::changeBPM(200); // 75 ms steps from here on, whatever the entry says
    Conductor::songPosition = 4800;
    screen->updateCurStep();
    overlay->updateCurStep();
    EXPECT_EQ(screen->curStep, 32);
    EXPECT_EQ(overlay->curStep, 64);
    Conductor::songPosition = 4875;
    screen->updateCurStep();
    overlay->updateCurStep();
    EXPECT_EQ(screen->curStep, 33);
    EXPECT_EQ(overlay->curStep, 33);
}

} // namespace

namespace {

class OtherScreen : public MusicBeatState {
public:
};

// A subclass that keeps its base's className, as a modder's screen would.
class LateBeatScreen : public BeatScreen {};

// The test screens register as the game's own do; a restart finds their constructors there.
void reflectTestScreens() {
    REFLECT_CLASS(BeatScreen, "BeatScreen", MusicBeatState);
    REFLECT_CLASS(LateBeatScreen, "LateBeatScreen", BeatScreen);
    REFLECT_CLASS(OtherScreen, "OtherScreen", MusicBeatState);
}

struct SwitchFixture : ClockFixture {
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<BeatScreen> first = std::make_shared<BeatScreen>();
    void SetUp() override {
        ClockFixture::SetUp();
        reflectTestScreens();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        Application::current().init(WindowConfig{}, true);
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return first; }, 1, 60, 60, true, false);
        game->step(1.0 / 60, 1);
    }
    void TearDown() override {
        game.reset();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
        ClockFixture::TearDown();
    }
    std::shared_ptr<CustomFadeTransition> fade(const std::shared_ptr<FlxState>& s) {
        return std::dynamic_pointer_cast<CustomFadeTransition>(s->subState);
    }
    void seconds(double s) { game->step(1.0 / 60, static_cast<int>(s * 60 + 0.5)); }
};

using ScreenSwitch = SwitchFixture;

TEST_F(ScreenSwitch, EveryScreenFadesInAndTheSwitchWaitsForTheFadeOut) {
    // The first screen uncovers itself and the fade closes itself after a second.
    auto in = fade(first);
    ASSERT_TRUE(in);
    EXPECT_FALSE(in->leTween);
    seconds(1.1);
    EXPECT_FALSE(first->subState);

    auto next = std::make_shared<OtherScreen>();
    MusicBeatState::switchState(next);
    seconds(0.1);
    auto out = fade(first);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->leTween);
    EXPECT_EQ(FlxG::state, first); // still covering
    seconds(0.7);
    EXPECT_EQ(FlxG::state, next);
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(out->destroyed());
    ASSERT_TRUE(fade(next)); // and the new screen fades in
    EXPECT_FALSE(fade(next)->leTween);
}

TEST_F(ScreenSwitch, SkipFlagsAreOneShot) {
    // Out-fade skipped: the switch happens at the next frame, and the new screen still fades in.
    FlxTransitionableState::skipNextTransIn = true;
    auto next = std::make_shared<OtherScreen>();
    MusicBeatState::switchState(next);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    game->step(1.0 / 60, 1);
    EXPECT_EQ(FlxG::state, next);
    EXPECT_TRUE(fade(next));

    // Both skipped: no fade either side, and both flags are clear afterwards.
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    auto third = std::make_shared<BeatScreen>();
    MusicBeatState::switchState(third);
    game->step(1.0 / 60, 2);
    EXPECT_EQ(FlxG::state, third);
    EXPECT_FALSE(third->subState);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
}

TEST_F(ScreenSwitch, ANewScreenDropsCachedModImagesUnlessTheyPersist) {
    for (bool persist : {true, false}) {
        ClientPrefs::imagesPersist = persist;
        Paths::customImagesLoaded["mods/images/x.png"] = nullptr;
        FlxTransitionableState::skipNextTransIn = true;
        MusicBeatState::switchState(std::make_shared<OtherScreen>());
        game->step(1.0 / 60, 1);
        EXPECT_EQ(Paths::customImagesLoaded.size(), persist ? 1u : 0u);
    }
    ClientPrefs::imagesPersist = false;
}

// A restart makes the running screen's own class again, whatever its base or its className say.
TEST_F(ScreenSwitch, ResetRestartsTheScreensOwnClass) {
    std::vector<std::shared_ptr<MusicBeatState>> screens = {std::make_shared<LateBeatScreen>(),
                                                            std::make_shared<OtherScreen>()};
    for (auto& screen : screens) {
        SCOPED_TRACE(typeid(*screen).name());
        FlxTransitionableState::skipNextTransIn = true;
        MusicBeatState::switchState(screen);
        seconds(1.1);
        ASSERT_EQ(FlxG::state, screen);
        MusicBeatState::resetState();
        seconds(0.9);
        ASSERT_NE(FlxG::state, screen) << "the wipe finished and nothing replaced the screen";
        const FlxState& fresh = *FlxG::state;
        EXPECT_EQ(typeid(fresh), typeid(*screen));
        EXPECT_TRUE(FlxG::state->created());
    }
}

TEST_F(ScreenSwitch, ResetFadesOutThenStartsAFreshInstanceOnce) {
    seconds(1.1);
    MusicBeatState::resetState();
    seconds(0.9);
    auto fresh = std::dynamic_pointer_cast<BeatScreen>(FlxG::state);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->created, 1);
    EXPECT_EQ(MusicBeatState::getState(), fresh);
    seconds(1);
    EXPECT_EQ(FlxG::state, fresh); // the second callback at destroy did not restart it again
}

} // namespace
