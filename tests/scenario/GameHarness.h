#pragma once
// The whole game on null backends: the generated asset pack as the working folder, saves in a throw-away
// folder, recorded audio that follows the simulated clock, and frames stepped by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "startup/Startup.h"

class GameHarness : public ::testing::Test {
protected:
    std::unique_ptr<FlxGame>* game = nullptr;
    std::shared_ptr<Main> main;
    std::filesystem::path saveHome;
    std::filesystem::path oldCwd;

    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(MORRIK_GAME_DIR) / "manifest"))
            GTEST_SKIP() << "the asset pack has not been generated";
        saveHome = std::filesystem::temp_directory_path() /
                   ("morrik-scenario-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(saveHome);
        setenv("XDG_DATA_HOME", saveHome.c_str(), 1);
        setenv("MORRIK_AUDIO", "record", 1);
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(MORRIK_GAME_DIR);
        startGame(true);
    }

    void TearDown() override {
        if (main) main->game.reset();
        main.reset();
        if (!oldCwd.empty()) std::filesystem::current_path(oldCwd);
        std::error_code ec;
        if (!saveHome.empty()) std::filesystem::remove_all(saveHome, ec);
    }

    // Builds Main as the executable does, starting on the given screen (the registered title screen by
    // default).
    void boot(FlxGame::StateFactory first = nullptr) {
        if (first) Main::titleFactory = std::move(first);
        main = Main::main();
    }
    void seconds(double s) {
        int frames = static_cast<int>(s * 60 + 0.5);
        main->game->step(1.0 / 60, frames);
    }
};
