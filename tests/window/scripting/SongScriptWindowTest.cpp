// A song script's picture and a receptor it moves with a tween, drawn by the real renderer on the pack's
// "Tutorial". Set MORRIK_SHOT_DIR to keep the screenshots.
#include <gtest/gtest.h>

#include "../WindowSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxGame.h"
#include "scripting/LuaSprite.h"
#include "scripting/TembraLua.h"

namespace {

struct SongScriptWindow : ::testing::Test {
    std::unique_ptr<PackWindow> window;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<PlayState> play;
    const std::string folder = "mods/data/tutorial";
    int lock = -1;

    void SetUp() override {
        window = std::make_unique<PackWindow>("song script");
        if (!window->open()) GTEST_SKIP() << "no display";
        ClientPrefs::downScroll = false;
        ClientPrefs::middleScroll = false;
        PlayState::isStoryMode = false;
        Paths::setCurrentLevel("tutorial");
        PlayerSettings::init();
        // The song's own script file is a placeholder, held under the lock the gameplay scenarios take, so
        // that no other test of the song runs this fixture; the host loads the fixture itself.
        std::filesystem::create_directories("mods/data");
        lock = open("mods/data/.tutorial.test-lock", O_CREAT | O_RDWR, 0644);
        if (lock >= 0) flock(lock, LOCK_EX);
        // Only now: the test that held the lock removes the folder when it ends.
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/script.lua") << "-- a test's placeholder\n";
        ScriptHost::factory = [](const std::string&) {
            return TembraLua::create(std::string(MORRIK_TEST_FIXTURES) + "/scripting/song_visuals.lua");
        };
    }
    void TearDown() override {
        game.reset();
        play.reset();
        ScriptHost::factory = nullptr;
        PlayState::SONG = Dynamic();
        Paths::currentLevel.reset();
        std::filesystem::remove_all(folder);
        if (lock >= 0) close(lock);
        window.reset();
    }
};

} // namespace

TEST_F(SongScriptWindow, AScriptPictureAndATweenedReceptorAreSeen) {
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    play = std::make_shared<PlayState>();
    game = std::make_unique<FlxGame>(1280, 720, [this] { return play; });
    game->step(1.0 / 60, 1);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto lua = std::dynamic_pointer_cast<TembraLua>(play->luaArray[0]);
    ASSERT_TRUE(lua && lua->isOpen());
    auto panel = lua->sprites.at("panel");

    // Through the countdown and the whole lift.
    for (int guard = 0; guard < 60 * 10 && lua->call("report", {})["finished"] != Dynamic("tint lift ");
         ++guard)
        game->step(1.0 / 60, 1);
    game->step(1.0 / 60, 1);
    Shot shot = Shot::take();
    EXPECT_EQ(lua->call("report", {})["finished"], Dynamic("tint lift "));

    // The picture: a quarter of the grey menu backdrop, fixed to the game camera in its upper left, tinted
    // pink in front of the stage (whose curtains are red without the blue).
    EXPECT_EQ(panel->color, 0xFFFF2060u);
    int pink = 0;
    for (int y = 0; y < 360; y += 2)
        for (int x = 0; x < 640; x += 2) {
            uint32_t c = shot.at(x, y);
            int red = (c >> 16) & 0xFF, green = (c >> 8) & 0xFF, blue = c & 0xFF;
            if (red > 150 && blue > green + 30 && red > blue + 60) ++pink;
        }
    EXPECT_GT(pink, 3000) << "the tinted picture covers its box";

    // The first player receptor stands 260 pixels below where the countdown found it; the others kept their
    // row.
    auto& first = play->playerStrums->members[0];
    auto& second = play->playerStrums->members[1];
    EXPECT_NEAR(first->y, lua->call("report", {})["startY"].asFloat() + 260, 0.5);
    EXPECT_GT(first->y, second->y + 200);
    uint32_t behind = shot.at(static_cast<int>(first->x) - 2, static_cast<int>(first->y) + 55);
    EXPECT_GT(shot.differing(first->x + 20, first->y + 20, first->x + first->width - 20,
                             first->y + first->height - 20, behind, 60),
              200)
        << "the receptor is drawn where the tween carried it";
}
