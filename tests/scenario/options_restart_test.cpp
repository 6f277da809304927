// Changes made on the option pages survive a restart: the first half plays through the front door to the
// options and changes a preference, a key and a note colour; the second half runs in a new process of this
// test program on the same save folder and finds each change in effect.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "FrontHarness.h"
#include "core/Main.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/NotesSubstate.h"
#include "frontend/OptionsState.h"
#include "frontend/PreferencesSubstate.h"
#include "gameplay/Note.h"
#include "sprites/ColorSwap.h"

extern char** environ;

namespace {

const char* const RESTART_HOME = "MORRIK_RESTART_HOME";

class OptionsRestart : public FrontHarness {
protected:
    // Title, intro skipped, main menu.
    void toMainMenu() {
        frames();
        seconds(1.1);
        tap(FlxKey::ENTER);
        tap(FlxKey::ENTER);
        ASSERT_TRUE(until("MainMenuState", 3));
        seconds(1.1);
    }
    std::string row() const {
        return PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)];
    }
};

TEST_F(OptionsRestart, APreferenceAKeyAndANoteColourChangedOnThePagesHoldInANewProcess) {
    saveBeforeStart("flashing", true);
    boot();
    toMainMenu();
    tap(FlxKey::UP); // options
    tap(FlxKey::ENTER);
    ASSERT_TRUE(until("OptionsState", 3));
    seconds(1.1);

    // Preferences: the counter off.
    tap(FlxKey::UP);
    tap(FlxKey::ENTER);
    frames(6);
    tap(FlxKey::UP);
    ASSERT_EQ(row(), "FPS Counter");
    tap(FlxKey::ENTER);
    EXPECT_FALSE(Main::fpsVar->visible);
    tap(FlxKey::ESCAPE);

    // Keys: the menu's down, first key, becomes J.
    tap(FlxKey::UP);
    tap(FlxKey::ENTER);
    frames(6);
    for (int i = 0; i < 20 && ControlsSubstate::curSelected != 8; ++i)
        tap(FlxKey::DOWN);
    ASSERT_EQ(ControlsSubstate::curSelected, 8);
    tap(FlxKey::ENTER);
    tap(FlxKey::J);
    tap(FlxKey::ESCAPE);

    // Note colours: the left lane's hue up by three.
    tap(FlxKey::UP);
    ASSERT_EQ(OptionsState::curSelected, 0);
    tap(FlxKey::ENTER);
    frames(6);
    tap(FlxKey::ENTER);
    for (int i = 0; i < 3; ++i)
        tap(FlxKey::RIGHT);
    tap(FlxKey::ENTER);
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(ClientPrefs::arrowHSV[0][0], 3);
    main->game.reset();
    main.reset();

    setenv(RESTART_HOME, saveHome.c_str(), 1);
    std::string filter = "--gtest_filter=OptionsRestart.SecondHalfInItsOwnProcess";
    char* argv[] = {const_cast<char*>("scenario_tests"), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
    unsetenv(RESTART_HOME);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second half failed; its output is above";
}

// Runs only when the first half starts it.
TEST_F(OptionsRestart, SecondHalfInItsOwnProcess) {
    const char* home = std::getenv(RESTART_HOME);
    if (!home) GTEST_SKIP() << "started by the first half only";
    setenv("XDG_DATA_HOME", home, 1);
    boot();
    toMainMenu();
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible) << "the counter stays hidden";
    EXPECT_EQ(ClientPrefs::lastControls[10], FlxKey::J);
    int before = MainMenuState::curSelected;
    tap(FlxKey::J);
    EXPECT_EQ(MainMenuState::curSelected, (before + 1) % 3) << "the new key drives the menu";
    tap(FlxKey::S);
    EXPECT_EQ(MainMenuState::curSelected, (before + 1) % 3) << "the old one no longer does";
    EXPECT_EQ(ClientPrefs::arrowHSV[0][0], 3);
    auto note = std::make_shared<Note>(0, 0);
    ASSERT_TRUE(note->colorSwap);
    EXPECT_NEAR(note->colorSwap->hue(), 3 / 360.0, 1e-9) << "the note colour reaches the notes";
}

} // namespace
