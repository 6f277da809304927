// The front door on the asset pack: the first-start warning, the beat-timed intro, the hand-over to the main
// menu, and the main menu's selection and routing.
#include <algorithm>

#include "FrontHarness.h"
#include "core/CustomFadeTransition.h"
#include "core/GameState.h"
#include "frontend/Screens.h"
#include "platform/camera/FlxCamera.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxFlicker.h"
#include "sprites/Alphabet.h"

namespace {

using FrontDoor = FrontHarness;

// True only while the current state has a CustomFadeTransition as its substate. The check of
// FlxG::state comes first so that the call is fine with no state at all, and a missing or
// different substate casts to null and gives false.
bool fading() {
    return FlxG::state && std::dynamic_pointer_cast<CustomFadeTransition>(FlxG::state->subState);
}

// Collects the texts in member order, since the callers compare whole lists. Members that are null
// or not an Alphabet are passed over, so an empty result means that no text line is in the group,
// not that the group itself is empty.
std::vector<std::string> introLines(const TitleState& title) {
    std::vector<std::string> out;
    for (auto& m : title.textGroup->members)
        if (auto line = std::dynamic_pointer_cast<Alphabet>(m)) out.push_back(line->text);
    return out;
}

// Looks for the same object, not an equal one, and only among the state's direct members:
// something nested inside a group is not found here.
bool isMember(const FlxState& state, const std::shared_ptr<FlxBasic>& m) {
    return std::find(state.members.begin(), state.members.end(), m) != state.members.end();
}

TEST_F(FrontDoor, AcceptOnTheFirstStartSavesFlashingOffAndOpensTheTitleWithoutFades) {
    boot();
    frames();
    ASSERT_EQ(screenName(), "FlashingState");
    EXPECT_FALSE(fading()) << "the warning comes without a fade";
    EXPECT_FALSE(FlxG::sound.music) << "no music before the warning is answered";

    tap(FlxKey::ENTER);
    // Saved at once, before the confirm sound has finished.
    EXPECT_FALSE(ClientPrefs::flashing);
    // The kind is tested apart from the value because a key that was never written reads back as
    // null, which is what the test for BACK below expects.
    EXPECT_TRUE(onDisk("tembra").get("flashing").isBool());
    EXPECT_FALSE(onDisk("tembra").get("flashing").asBool());
    EXPECT_EQ(plays("confirmMenu"), 1);

    // A second answer during the flicker starts nothing new.
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(plays("cancelMenu"), 0);

    // 1 s of flicker, then 0.5 s.
    seconds(1.3);
    EXPECT_EQ(screenName(), "FlashingState");
    // The switch is bracketed: still the warning after 1.3 s, the title at most 0.4 s later,
    // around the expected 1.5 s.
    ASSERT_TRUE(until("TitleState", 0.4));
    EXPECT_FALSE(fading());
    auto title = screen<TitleState>();
    EXPECT_FALSE(title->titleBuilt());
    // Slightly more than the title's one-second wait, so the check does not hang on the exact
    // frame in which the intro is built.
    seconds(1.05);
    EXPECT_TRUE(title->titleBuilt()) << "the intro starts a second after the title opens";
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(FlxG::sound.music->assetId(), "assets/music/freakyMenu.ogg");
    EXPECT_TRUE(TitleState::initialized);
}

TEST_F(FrontDoor, BackOnTheWarningSavesNothingAndWinsOverAcceptInTheSameFrame) {
    boot();
    frames();
    ASSERT_EQ(screenName(), "FlashingState");
    // Both keys have to go down in the same frame. Two separate taps would let the first one
    // answer the warning, and the second would be ignored.
    tapTogether({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_TRUE(ClientPrefs::flashing);
    EXPECT_EQ(plays("cancelMenu"), 1);
    EXPECT_EQ(plays("confirmMenu"), 0);
    auto warn = screen<FlashingState>()->warnText;
    seconds(0.5);
    // After 0.5 s of a one-second fade the alpha should be halfway, and the tolerance allows 0.05
    // s of drift either way.
    EXPECT_NEAR(warn->alpha, 0.5, 0.05) << "the notice fades over one second";
    ASSERT_TRUE(until("TitleState", 0.6));
    EXPECT_FALSE(fading());
    // Null, not false: BACK leaves the key unwritten, whereas ENTER stores a real false.
    EXPECT_TRUE(onDisk("tembra").get("flashing").isNull());
    // This run does not show the warning again although nothing was saved.
    seconds(1.5);
    EXPECT_EQ(screenName(), "TitleState");
    EXPECT_TRUE(screen<TitleState>()->titleBuilt());
}

TEST_F(FrontDoor, TheIntroFollowsTheMenuMusicBeatByBeatAndEndsAtBeatSixteen) {
    saveBeforeStart("flashing", true);
    boot();
    frames();
    ASSERT_EQ(screenName(), "TitleState") << "a saved answer skips the warning";
    auto title = screen<TitleState>();
    seconds(1.05);
    ASSERT_TRUE(title->titleBuilt());
    // Stops the test here because the next line reads entries 0 and 1. A missing intro text would
    // give a single empty part.
    ASSERT_GE(title->curWacky.size(), 2u);
    const std::string w0 = title->curWacky[0], w1 = title->curWacky[1];
    const std::string opening = "Quorl Engine by";
    const std::string tribute = "This is a tribute mod for";

    struct Beat {
        int beat;
        std::vector<std::string> lines;
        bool logo;
    };
    // Each row holds all the lines on screen at that beat, not just the ones the beat adds. An
    // empty row is a beat that clears the text, and rows equal to the one before, such as 2, 6 and
    // 10, check that nothing changes in between.
    const std::vector<Beat> table = {
        {1, {opening}, false},
        {2, {opening}, false},
        {3, {opening, "Velday Morrow", "Nachtel Quorl"}, false},
        {4, {}, false},
        {5, {tribute}, false},
        {6, {tribute}, false},
        {7, {tribute, "This mod right below!"}, true},
        {8, {}, false},
        {9, {w0}, false},
        {10, {w0}, false},
        {11, {w0, w1}, false},
        {12, {}, false},
        {13, {"Velday"}, false},
        {14, {"Velday", "Nachtel"}, false},
        {15, {"Velday", "Nachtel", "Morrikin"}, false},
    };
    for (const auto& row : table) {
        // Runs frame by frame and stops at the first frame of the wanted beat. The limit of 120
        // frames keeps a stalled beat clock from hanging the test.
        for (int i = 0; i < 120 && title->curBeat < row.beat; ++i)
            frames();
        // Catches a clock that stalled as well as one that jumped over a beat. The time below
        // follows from 102 beats a minute: 60000 / 102 is about 588 ms a beat, so beat 5 is due
        // near 2941 ms.
        ASSERT_EQ(title->curBeat, row.beat);
        // The beat clock is the music's own.
        EXPECT_NEAR(FlxG::sound.music->time(), row.beat * 60000.0 / 102, 40) << "beat " << row.beat;
        EXPECT_EQ(introLines(*title), row.lines) << "beat " << row.beat;
        EXPECT_EQ(title->logoSpr->visible, row.logo) << "beat " << row.beat;
        EXPECT_FALSE(title->skippedIntro);
        EXPECT_TRUE(isMember(*title, title->credGroup));
    }
    // Beat 16 stands outside the table because each row demands that the intro is still running
    // and its layer still in the state.
    for (int i = 0; i < 120 && title->curBeat < 16; ++i)
        frames();
    EXPECT_TRUE(title->skippedIntro);
    // Asks for membership rather than visibility: the layer has to be taken out of the state, not
    // merely hidden.
    EXPECT_FALSE(isMember(*title, title->credGroup)) << "the intro layer is gone";
    EXPECT_FALSE(isMember(*title, title->logoSpr));
    EXPECT_TRUE(FlxG::camera->flashing());
    EXPECT_EQ(screenName(), "TitleState") << "the title waits for ENTER";
}

TEST_F(FrontDoor, EnterSkipsTheIntroThenTwoConfirmsSwitchToTheMainMenuOnce) {
    int menus = 0;
    saveBeforeStart("flashing", false);
    boot();
    Screens::add("MainMenuState", [&menus] {
        ++menus;
        return std::make_shared<MainMenuState>();
    });
    frames();
    auto title = screen<TitleState>();
    ASSERT_TRUE(title);
    // During the wait there is nothing to skip: the press is ignored.
    tap(FlxKey::ENTER);
    seconds(1);
    ASSERT_TRUE(title->titleBuilt());
    // The early press is not remembered either: the intro does not skip itself once it has been
    // built.
    EXPECT_FALSE(title->skippedIntro);

    // Beat 5 lies inside the intro, so the skip has to clear away a layer that is still in use.
    for (int i = 0; i < 240 && title->curBeat < 5; ++i)
        frames();
    tap(FlxKey::ENTER);
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_FALSE(isMember(*title, title->credGroup));
    EXPECT_FALSE(title->transitioning) << "the skip alone does not leave";

    // The first press confirms and the second arrives while the title is already leaving. It must
    // not play the sound again or start another switch.
    tap(FlxKey::ENTER);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(title->transitioning);
    EXPECT_EQ(plays("confirmMenu"), 1);
    EXPECT_EQ(title->titleText->animation.name(), "press");
    ASSERT_TRUE(until("MainMenuState", 3));
    // Runs on well past the switch so that a late second one would still show up in the count.
    seconds(1.5);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(TitleState::closedState);
    // The counting factory holds a reference to the local menus, so a plain one is registered
    // before that variable goes out of scope.
    Screens::add("MainMenuState", [] { return std::make_shared<MainMenuState>(); });
}

TEST_F(FrontDoor, AGamepadReachesTheMainMenuAndMovesInIt) {
    saveBeforeStart("flashing", false);
    auto pad = FlxG::gamepads.connect();
    boot();
    frames();
    seconds(1.1);
    auto title = screen<TitleState>();
    ASSERT_TRUE(title && title->titleBuilt());
    // Two presses are needed, as with ENTER: the first skips the intro, the second leaves for the
    // menu.
    tapButton(pad, FlxGamepadInputID::START);
    EXPECT_TRUE(title->skippedIntro);
    tapButton(pad, FlxGamepadInputID::START);
    ASSERT_TRUE(until("MainMenuState", 3));
    seconds(1.2);
    tapButton(pad, FlxGamepadInputID::DPAD_DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 1);
    tapButton(pad, FlxGamepadInputID::B);
    ASSERT_TRUE(until("TitleState", 2));
    FlxG::gamepads.disconnect(pad->id);
}

TEST_F(FrontDoor, TheMainMenuWrapsRoutesByNameAndKeepsItsSelection) {
    ASSERT_TRUE(toMainMenu(true));
    auto menu = screen<MainMenuState>();

    // Wrap both ways; the background eases toward the selected entry, the entries stay put.
    struct Step {
        int key;
        int selected;
    };
    // With entries 0 to 2 and a start at 0, UP wraps to 2 and DOWN wraps back to 0. The last step
    // shows that W acts as UP.
    for (auto [key, selected] : std::vector<Step>{{FlxKey::UP, 2},
                                                  {FlxKey::DOWN, 0},
                                                  {FlxKey::DOWN, 1},
                                                  {FlxKey::DOWN, 2},
                                                  {FlxKey::DOWN, 0},
                                                  {FlxKey::W, 2}}) {
        tap(key);
        EXPECT_EQ(MainMenuState::curSelected, selected);
        auto item = menu->menuItems->members[static_cast<size_t>(selected)];
        EXPECT_EQ(item->animation.name(), "selected");
        // The target jumps to the entry in the same tap, so it can be compared exactly. Only
        // camFollowPos lags behind, which is why it is checked later and with a tolerance.
        EXPECT_DOUBLE_EQ(menu->camFollow->y, item->getGraphicMidpoint().y);
    }
    EXPECT_EQ(plays("scrollMenu"), 6);
    seconds(2);
    EXPECT_NEAR(menu->camFollowPos->y, menu->camFollow->y, 1) << "the camera settles on the entry";

    // Each entry opens the screen of its name; BACK there comes back to the menu on the same entry.
    struct Route {
        int downs;
        std::string screen;
    };
    // The downs count from the entry kept from the round before. The wrap test ends on 2, so one
    // DOWN gives 0 for the story, the next round 1 for the credits and the last 2 for the options.
    // The routes therefore depend on their order and on the menu keeping its selection.
    for (const auto& [downs, expected] :
         std::vector<Route>{{1, "StoryMenuState"}, {1, "CreditsState"}, {1, "OptionsState"}}) {
        for (int i = 0; i < downs; ++i)
            tap(FlxKey::DOWN);
        int chosen = MainMenuState::curSelected;
        // Read again in each round, since the trip to another screen and back can put a different
        // menu object on screen.
        menu = screen<MainMenuState>();
        tap(FlxKey::ENTER);
        EXPECT_TRUE(menu->selectedSomethin);
        // Input during the confirm changes nothing.
        tap(FlxKey::DOWN);
        EXPECT_EQ(MainMenuState::curSelected, chosen);
        EXPECT_TRUE(FlxFlicker::isFlickering(menu->menuItems->members[static_cast<size_t>(chosen)]));
        EXPECT_TRUE(FlxFlicker::isFlickering(menu->magenta)) << "flashing lights are on";
        seconds(0.85);
        EXPECT_EQ(screenName(), "MainMenuState") << "the screen opens when the flicker ends";
        // A screen that is not registered opens as PlaceholderState, which carries the requested
        // name. The route is thus checked whether or not the real screen exists.
        ASSERT_TRUE(until(Screens::has(expected) ? expected : "PlaceholderState", 2)) << expected;
        if (auto placeholder = screen<PlaceholderState>()) {
            EXPECT_EQ(placeholder->screenName, expected);
        }
        seconds(1.1);
        tap(FlxKey::ESCAPE);
        ASSERT_TRUE(until("MainMenuState", 2));
        EXPECT_EQ(MainMenuState::curSelected, chosen);
        seconds(1.1);
    }
}

TEST_F(FrontDoor, BackAndAcceptTogetherLeaveForTheTitleOnceAndNoFlashWithoutFlashingLights) {
    ASSERT_TRUE(toMainMenu(false));
    auto menu = screen<MainMenuState>();
    tapTogether({FlxKey::ESCAPE, FlxKey::ENTER});
    // The count covers the way through the title too, so a second play would mean that the menu
    // had also taken the ENTER.
    EXPECT_EQ(plays("confirmMenu"), 1) << "only the title's confirm";
    EXPECT_FALSE(menu->selectedSomethin);
    EXPECT_FALSE(FlxFlicker::isFlickering(menu->menuItems->members[0]));
    EXPECT_TRUE(fading());
    ASSERT_TRUE(until("TitleState", 2));
    auto title = screen<TitleState>();
    // A later title skips its intro once built, keeping the music.
    seconds(1.1);
    EXPECT_TRUE(title->skippedIntro);
    seconds(2);
    // The title stays put: the ENTER pressed together with ESCAPE does not carry over into it.
    EXPECT_EQ(screenName(), "TitleState");

    // One press is enough this time because the intro is already skipped.
    tap(FlxKey::ENTER);
    ASSERT_TRUE(until("MainMenuState", 3));
    seconds(1.1);
    menu = screen<MainMenuState>();
    tap(FlxKey::SPACE);
    // Without flashing lights the chosen entry still flickers; only the magenta background stays
    // hidden.
    EXPECT_TRUE(FlxFlicker::isFlickering(menu->menuItems->members[0]));
    EXPECT_FALSE(FlxFlicker::isFlickering(menu->magenta));
    EXPECT_FALSE(menu->magenta->visible);
}

} // namespace

namespace {

TEST_F(FrontDoor, ASavedWeekListOfAnyContentOnlyOpensTheFirstWeek) {
    struct Case {
        Dynamic saved;
        std::vector<bool> before, after;
    };
    // The saved flags themselves are not taken over. Text in the save sets the first of seven
    // flags to true and leaves the rest. A saved {true, true} over {false, true} gives {true,
    // false, true}: a true goes in front and the old two flags move up. With nothing saved the
    // list stays as it was.
    const std::vector<Case> cases = {
        {Dynamic("not a list"),
         {false, false, true, false, true, true, false},
         {true, false, true, false, true, true, false}},
        {Dynamic::array({true, true}), {false, true}, {true, false, true}},
        {Dynamic(), {false, true}, {false, true}},
    };
    for (const auto& c : cases) {
        saveBeforeStart("weekUnlocked", c.saved);
        saveBeforeStart("flashing", true);
        // The list is static and outlives each boot, so every case sets its own starting value
        // before the game reads the save.
        GameState::weekUnlocked = c.before;
        boot();
        frames();
        EXPECT_EQ(GameState::weekUnlocked, c.after);
        // Ends this case's game before the next boot, with the game going first while main still
        // exists.
        main->game.reset();
        main.reset();
    }
    // Leaves seven open weeks behind, so the last case's short list does not reach later tests.
    GameState::weekUnlocked.assign(7, true);
}

} // namespace
