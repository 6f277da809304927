// The start-up on a binary linked the ordinary way: every frame hook and every by-name table written in the
// sources is there, once, and the first screen comes from the screen factories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/Main.h"
#include "core/Screens.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FrameHooks.h"
#include "platform/reflect/Registry.h"
#include "startup/Startup.h"

namespace {
// Every registered name a REFLECT_ macro in the game's or the platform's sources gives.
std::set<std::string> namesInSources() {
    std::set<std::string> names;
    for (auto& entry : std::filesystem::recursive_directory_iterator(MORRIK_SOURCE_DIR)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            size_t at = line.find_first_not_of(' ');
            if (at == std::string::npos || line.compare(at, 8, "REFLECT_") != 0) continue;
            // REFLECT_CLASS(Type, "name"...: the registered name is the first string on the line.
            size_t open = line.find('"', at), close = line.find('"', open + 1);
            if (open != std::string::npos && close != std::string::npos)
                names.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return names;
}

std::vector<size_t> hookSizes() {
    auto& h = FrameHooks::get();
    return {h.events.size(),       h.input.size(),      h.sound.size(),         h.managers.size(),
            h.cameras.size(),      h.sweep.size(),      h.drawCameras.size(),   h.clearManagers.size(),
            h.resetCameras.size(), h.resetInput.size(), h.destroySounds.size(), h.purgeGraphics.size()};
}
} // namespace

TEST(Startup, EveryTableInTheSourcesIsRegistered) {
    registerGame();
    auto names = namesInSources();
    // A sanity floor, so a scan that finds nothing cannot pass.
    ASSERT_GT(names.size(), 50u);
    for (auto& name : names)
        EXPECT_NE(ReflectRegistry::get().find(name), nullptr) << name;
}

TEST(Startup, EveryFrameHookIsInstalledOnceWhateverTheCalls) {
    registerGame();
    auto sizes = hookSizes();
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_GT(sizes[i], 0u) << "hook list " << i;
    // The sweep runs in a written order: destroyed members leave their groups, then the frame's sounds start.
    EXPECT_EQ(FrameHooks::get().sweep.size(), 2u);
    registerGame();
    EXPECT_EQ(hookSizes(), sizes);
}

TEST(Startup, TheFirstScreenIsTheRegisteredTitleScreen) {
    registerGame();
    auto title = Screens::make("TitleState");
    ASSERT_TRUE(title);
    EXPECT_STREQ(title->className(), "TitleState");
    EXPECT_FALSE(Screens::has("NoSuchScreen"));
    EXPECT_FALSE(Screens::factory("NoSuchScreen"));

    Application::current().init(WindowConfig{}, true);
    auto saved = Main::titleFactory;
    Main::titleFactory = nullptr;
    auto m = Main::main();
    m->game->start();
    ASSERT_TRUE(FlxG::state);
    EXPECT_STREQ(FlxG::state->className(), "TitleState");
    m->game.reset();
    Main::titleFactory = saved;
}
