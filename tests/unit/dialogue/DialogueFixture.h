/*
 * SetUp replaces the process-wide state the boxes rely on, such as the working directory, asset
 * index, sound backend and trace sink, and TearDown undoes it. In between, nothing moves by
 * itself: a test steps frames, taps keys and then asks which sounds and traces were recorded. A
 * derived fixture has to run this SetUp before its own work and this TearDown after it.
 */
#pragma once
// A headless game running inside a throw-away game folder that holds small dialogue sheets (known sizes and
// frame counts), with the sounds the boxes play registered as silence on a recording output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Paths.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/assets/Assets.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"
#include "unit/sound/SoundTestSupport.h"

struct DialogueGame : ::testing::Test {
    using Kind = RecordingBackend::Event::Kind;
    std::filesystem::path root;
    std::filesystem::path oldCwd;
    std::unique_ptr<FlxGame> game;
    // The game's state factory returns this same object, so whatever a test adds here is on the
    // running screen.
    std::shared_ptr<FlxState> screen = std::make_shared<FlxState>();
    std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
    std::vector<std::string> traces;

    void SetUp() override {
        oldCwd = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "dialogue-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in the buffer, so root can be taken
        // from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        std::filesystem::create_directories(root / "assets");
        std::filesystem::copy(std::string(MORRIK_TEST_FIXTURES) + "/dialogue/images", root / "assets/images",
                              std::filesystem::copy_options::recursive);
        // Comes before Assets::init(), so that the assets are found in the temporary folder.
        std::filesystem::current_path(root);
        Assets::reset();
        FileSystem::clearCache();
        Paths::currentLevel.reset();
        Assets::init();

        resetSoundFrontEnd();
        FlxG::sound.useBackend(rec);
        // Only images were copied, so the sounds are put into the cache under the ids the boxes
        // ask for.
        for (const char* s : {"dialogue", "dialogueClose", "clickText", "pixelText", "ANGRY_TEXT_BOX"})
            SoundCache::put(Paths::sound(s), SoundData::silence(50));
        for (const char* m : {"breakfast", "Lunchbox", "LunchboxScary"})
            SoundCache::put(Paths::music(m), SoundData::silence(5000));

        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        Application::current().init(WindowConfig{}, true);
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return screen; }, 1, 60, 60, true, false);
        frame();
    }

    void TearDown() override {
        releaseKeys();
        game.reset();
        // The sink points at this fixture and has to go before the fixture is destroyed.
        setTraceSink(nullptr);
        resetSoundFrontEnd();
        // Leaves the temporary folder before deleting it. The error code keeps a failed deletion
        // from throwing.
        if (!oldCwd.empty()) std::filesystem::current_path(oldCwd);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        Assets::reset();
        FileSystem::clearCache();
    }

    void frame(int n = 1) { game->step(1.0 / 60, n); }
    // Runs frames until the condition holds, at most limit of them; answers whether it came.
    template <typename F> bool frameUntil(F cond, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            frame();
        }
        // Checks once more, so a condition met by the very last frame still counts.
        return cond();
    }
    // One frame with a key going down, then one with it up.
    void tap(int code = FlxKey::SPACE) {
        FlxG::keys.pressKey(code);
        frame();
        FlxG::keys.releaseKey(code);
        frame();
    }
    static void releaseKeys() {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        // Key state is global and outlives the game; the updates let the releases settle before
        // the next test.
        FlxG::keys.update();
        FlxG::keys.update();
    }
    // Compares whole ids, and counts from the last clearEvents() on.
    int played(const char* sound) const {
        int n = 0;
        for (const auto& id : rec->played())
            if (id == Paths::sound(sound)) ++n;
        return n;
    }
    // Finds part of a line anywhere in the traces since SetUp, including those of earlier boxes.
    bool traced(const std::string& part) const {
        for (const auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};
