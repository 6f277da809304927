/*
 * Runs each sprite test in its own working directory, so the relative paths given to the file
 * helpers and to the game code meet in one place. A test writes or copies its files first,
 * registers those under assets/, and only then builds sprites. The statics are reset at both ends,
 * because the tests of one process share them. A fixture derived from this one must call the base
 * SetUp before touching files.
 */
#pragma once
// A throw-away game folder for the sprite tests: the test runs inside it with a fresh asset registry,
// graphics cache and sprite statics; trace lines are captured; sounds go to a recording output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Paths.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/display/FlxGraphic.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"

// Copies read this path after the working directory has changed, so a relative fixture root would
// be looked up inside the temporary folder.
inline std::string spritesFixture(const std::string& name) {
    return std::string(MORRIK_TEST_FIXTURES) + "/sprites/" + name;
}

class SpritesTree : public ::testing::Test {
protected:
    void SetUp() override {
        Application::current().init(WindowConfig{}, true);
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // real folder name is known only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "sprites-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        // Saved before the switch, because TearDown has to return there.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        resetStatics();
        recorder = std::make_shared<RecordingBackend>();
        FlxG::sound.useBackend(recorder);
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed first; a line traced after
        // the fixture is gone would write into freed memory.
        setTraceSink(nullptr);
        FlxTimer::globalManager.clear();
        FlxG::sound.destroy(true);
        // Leaving the folder comes before deleting it, so the process is not left in a directory
        // that no longer exists.
        std::filesystem::current_path(old_);
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the tear-down.
        std::filesystem::remove_all(root_, ec);
        resetStatics();
    }

    // These are the starting values the tests count on. A test may change one, such as the
    // smoothing preference, without putting it back.
    static void resetStatics() {
        Assets::reset();
        FileSystem::clearCache();
        FlxG::bitmap.clearCache();
        Paths::currentLevel.reset();
        Paths::customImagesLoaded.clear();
        Character::DEFAULT_CHARACTER = "bf";
        ClientPrefs::globalAntialiasing = true;
        Conductor::stepCrochet = 150;
        FlxG::height = 720;
        FlxG::width = 1280;
    }

    void write(const std::string& path, const std::string& content) const {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void copy(const std::string& fixture, const std::string& to) const {
        std::filesystem::path p(to);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        // Overwriting lets a test replace a file that its fixture's SetUp already placed.
        std::filesystem::copy_file(spritesFixture(fixture), to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The character sheet as images/<key> under a folder ("assets" or "mods").
    void sheet(const std::string& folder, const std::string& key = "characters/test") const {
        // The image and its frame list must share one key, because a sheet is loaded by that key
        // alone.
        copy("sheet.png", folder + "/images/" + key + ".png");
        copy("character.xml", folder + "/images/" + key + ".xml");
    }
    void alphabetSheet() const {
        copy("sheet.png", "assets/images/alphabet.png");
        copy("alphabet.xml", "assets/images/alphabet.xml");
    }
    // Registers what was written under assets/ with the asset libraries.
    static void registerAssets() {
        // Starting from an empty registry makes repeated calls work: files added since the last
        // call appear and deleted ones vanish. Call it again after either change.
        Assets::reset();
        Assets::init();
    }

    // Looks for a piece of text in each line captured since traces was last cleared, so clear it
    // first when an earlier step could have written the same message.
    bool traced(const std::string& part) const {
        for (auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    // Held here as well as by the sound front end, so a test can look at what was played.
    std::shared_ptr<RecordingBackend> recorder;
    std::vector<std::string> traces;

private:
    std::filesystem::path root_;
    std::filesystem::path old_;
};
