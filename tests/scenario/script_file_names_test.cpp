// Names a song script gives the game for files: pictures, sheets, sounds, music, dialogue, characters and
// fonts. Whatever the function, a name that leads out of the game's assets/ and mods/ folders (by "..", by an
// absolute path or through a link) shows, plays and reads nothing from outside, while a link that stays
// inside the game's folders still works.
#include <filesystem>
#include <fstream>

#include "GameplayHarness.h"
#include "platform/app/Application.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/text/TextEngine.h"
#include "platform/util/Trace.h"
#include "scripting/LuaSprite.h"
#include "scripting/TembraLua.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace fs = std::filesystem;

namespace {

const char* SCRIPT = R"(
function sprite(tag, name) makeLuaSprite(tag, name, 0, 0); addLuaSprite(tag) end
function animated(tag, name) makeAnimatedLuaSprite(tag, name, 0, 0); addLuaSprite(tag) end
function sound(name) playSound(name, 1) end
function dialogue(name, music) startDialogue(name, music) end
function character(name, side) addCharacterToList(name, side) end
function change(side, name) triggerEvent("Change Character", side, name) end
function font(name) setProperty("scoreTxt.font", name) end
)";

class ScriptFileNames : public GameplayHarness {
protected:
    std::shared_ptr<TembraLua> lua;
    fs::path outside;              // a folder of pictures, sheets, sounds and fonts beside the game's
    std::string unique;            // prefixes the links this test puts into the game's folders
    std::vector<fs::path> planted; // removed at the end
    std::vector<std::string> traces;

    void SetUp() override {
        GameplayHarness::SetUp();
        if (IsSkipped()) return;
        Application::current().setAlertSink([](const std::string&, const std::string&) {});
        std::string tmpl = (fs::temp_directory_path() / "outside-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        outside = tmpl;
        unique = "names-" + outside.filename().string();
        fs::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/display/atlas.png", outside / "pic.png");
        fs::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/display/atlas.xml", outside / "pic.xml");
        fs::copy_file("assets/sounds/scrollMenu.ogg", outside / "snd.ogg");
        fs::copy_file("assets/fonts/vcr.ttf", outside / "font.ttf");
        std::ofstream(outside / "dlg.txt") << ":bf:hello\n";
        std::ofstream(outside / "char.json") << R"({"healthicon": "outsider", "animations": []})";

        // Links leading out, from each folder a name can start in.
        link(outside, "assets/images/" + unique + "-out");
        link(outside, "mods/images/" + unique + "-out");
        link(outside / "snd.ogg", "assets/sounds/" + unique + "-out.ogg");
        link(outside / "snd.ogg", "assets/music/" + unique + "-out.ogg");
        link(outside / "dlg.txt", "mods/data/" + unique + "-out.txt");
        link(outside / "char.json", "mods/characters/" + unique + "-out.json");
        link(outside / "font.ttf", "assets/fonts/" + unique + "-out.ttf");
        // A character file of the game's whose sheet and icon names lead out.
        plant("mods/characters/" + unique + "-sheet.json",
              R"({"image": ")" + unique + R"(-out/pic", "healthicon": "../../../../../../../../../..)" +
                  outside.string() + R"(/pic", "animations": []})");
        // Links that stay inside the game's folders.
        fs::create_directories("mods/images/" + unique);
        fs::copy_file(outside / "pic.png", "mods/images/" + unique + "/pic.png");
        fs::copy_file(outside / "pic.xml", "mods/images/" + unique + "/pic.xml");
        planted.push_back("mods/images/" + unique);
        link(fs::absolute("mods/images/" + unique), "mods/images/" + unique + "-in");
        link(fs::absolute("assets/sounds/scrollMenu.ogg"), "assets/sounds/" + unique + "-in.ogg");

        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        std::string scriptFile = (outside / "names.lua").string();
        std::ofstream(scriptFile) << SCRIPT;
        recordScript("tutorial");
        host.reset();
        scriptFactory = [scriptFile](const std::string&) { return TembraLua::create(scriptFile); };
        enterSong("tutorial");
        ASSERT_EQ(play->luaArray.size(), 1u);
        lua = std::dynamic_pointer_cast<TembraLua>(play->luaArray[0]);
        ASSERT_TRUE(lua);
    }
    void TearDown() override {
        setTraceSink(nullptr);
        Application::current().setAlertSink(nullptr);
        lua.reset();
        std::error_code ec;
        for (auto& p : planted)
            fs::remove_all(p, ec);
        if (!outside.empty()) fs::remove_all(outside, ec);
        GameplayHarness::TearDown();
    }
    void link(const fs::path& to, const fs::path& at) {
        fs::create_directories(at.parent_path());
        fs::create_symlink(to, at);
        planted.push_back(at);
    }
    void plant(const fs::path& at, const std::string& text) {
        fs::create_directories(at.parent_path());
        std::ofstream(at) << text;
        planted.push_back(at);
    }
    // From a folder of the game, as deep as any, to the outside folder by "..".
    std::string upAndOut(const std::string& file) const {
        std::string up;
        for (int i = 0; i < 24; ++i)
            up += "../";
        return up + outside.relative_path().string() + "/" + file;
    }
    // The names a script could try for one file of the outside folder, in the forms it could write them.
    std::vector<std::string> namesOut(const std::string& file) const {
        return {upAndOut(file), (outside / file).string(), unique + "-out/" + file};
    }
    bool soundRead(const std::string& id) const { return SoundCache::has(id); }
};

} // namespace

TEST_F(ScriptFileNames, PicturesAndSheetsFromOutsideAreNeverShown) {
    int n = 0;
    for (const auto& name : namesOut("pic")) {
        SCOPED_TRACE(name);
        std::string tag = "s" + std::to_string(n++);
        lua->call("sprite", {tag, name});
        ASSERT_TRUE(lua->sprites[tag]);
        EXPECT_EQ(lua->sprites[tag]->frameWidth, 0);
        lua->call("animated", {tag + "a", name});
        ASSERT_TRUE(lua->sprites[tag + "a"]);
        EXPECT_EQ(lua->sprites[tag + "a"]->numFrames(), 0);
    }
    // A modder's link inside mods/ keeps working.
    lua->call("sprite", {"inside", unique + "-in/pic"});
    EXPECT_GT(lua->sprites["inside"]->frameWidth, 0);
    lua->call("animated", {"insideSheet", unique + "-in/pic"});
    EXPECT_GT(lua->sprites["insideSheet"]->numFrames(), 1);
}

TEST_F(ScriptFileNames, SoundsAndMusicFromOutsideAreNeverPlayed) {
    for (const auto& name : namesOut("snd")) {
        SCOPED_TRACE(name);
        lua->call("sound", {name});
        EXPECT_FALSE(soundRead("assets/sounds/" + name + ".ogg"));
    }
    lua->call("sound", {unique + "-out"});
    EXPECT_FALSE(soundRead("assets/sounds/" + unique + "-out.ogg"));
    lua->call("sound", {unique + "-in"});
    EXPECT_TRUE(soundRead("assets/sounds/" + unique + "-in.ogg"));

    // The dialogue's music name goes to the music player.
    plant("mods/data/" + unique + ".txt", ":bf:hello\n");
    std::vector<std::string> music = namesOut("snd");
    music.push_back(unique + "-out");
    for (const auto& name : music) {
        SCOPED_TRACE(name);
        lua->call("dialogue", {unique, name});
        EXPECT_FALSE(soundRead("assets/music/" + name + ".ogg"));
    }
}

TEST_F(ScriptFileNames, DialogueAndCharacterFilesFromOutsideAreNeverRead) {
    std::vector<std::string> dialogues = {upAndOut("dlg"), (outside / "dlg").string(), unique + "-out"};
    for (const auto& name : dialogues) {
        SCOPED_TRACE(name);
        lua->call("dialogue", {name});
        EXPECT_FALSE(play->inCutscene);
    }

    std::vector<std::string> characters = {upAndOut("char"), (outside / "char").string(), unique + "-out"};
    for (const auto& name : characters) {
        SCOPED_TRACE(name);
        lua->call("character", {name, 1});
        lua->call("change", {"1", name});
        auto c = play->dadMap.count(name) ? play->dadMap[name] : nullptr;
        // The default character at most, never the file from outside.
        if (c) EXPECT_NE(c->healthIcon, "outsider");
    }

    // A character file of the game's naming its sheet and icon outside.
    lua->call("change", {"1", unique + "-sheet"});
    ASSERT_TRUE(play->dad);
    EXPECT_EQ(play->dad->curCharacter, unique + "-sheet");
    EXPECT_EQ(play->dad->numFrames(), 0);
    ASSERT_TRUE(play->iconP2);
    EXPECT_NE(play->iconP2->frameWidth, 4) << "the outside picture is 4 pixels wide, the icons are not";
}

TEST_F(ScriptFileNames, FontsFromOutsideAreNeverOpened) {
    std::vector<std::string> fonts = {"../../" + upAndOut("font.ttf"), (outside / "font.ttf").string(),
                                      "assets/fonts/" + unique + "-out.ttf",
                                      "assets/fonts/../../" + upAndOut("font.ttf")};
    for (const auto& name : fonts) {
        SCOPED_TRACE(name);
        lua->call("font", {name});
        ASSERT_TRUE(play->scoreTxt);
        EXPECT_EQ(play->scoreTxt->font, name);
        EXPECT_EQ(FontRegistry::resolve(play->scoreTxt->font), FontRegistry::defaultFont());
    }
}

TEST_F(ScriptFileNames, EachRefusedNameIsTracedOnce) {
    std::string name = unique + "-out/pic";
    for (int i = 0; i < 5; ++i) {
        lua->call("sprite", {"again", name});
        lua->call("sound", {unique + "-out"});
    }
    int pictures = 0, sounds = 0;
    for (const auto& line : traces) {
        pictures += line.find("images/" + name + ".png") != std::string::npos;
        sounds += line.find("sounds/" + unique + "-out.ogg") != std::string::npos;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(sounds, 1);
}
