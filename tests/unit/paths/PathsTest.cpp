/*
 * Tests how Paths turns short names into asset ids, and how it finds files and text across mods/,
 * assets/ and the libraries. buildTree writes manifests for three libraries and loads them into
 * the asset registry. The id tests need no more than that, while the file and text tests add real
 * files. Paths::currentLevel is static and steers the lookups, so each test sets it after building
 * its tree.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/Paths.h"

namespace {
// shared and week1 both hold images/x.png; only shared holds images/s.png; preload holds images/p.png.
void buildTree(TempTree& t) {
    // The listed files are not created on disk: an id resolves because a manifest names it, not
    // because a file exists.
    t.write("manifest/shared.json", R"({"name": "shared", "rootPath": "assets/shared", "assets": [
        {"path": "images/x.png", "type": "IMAGE"}, {"path": "images/s.png", "type": "IMAGE"},
        {"path": "sounds/hit.ogg", "type": "SOUND"}, {"path": "data/t.txt", "type": "TEXT"}]})");
    t.write("manifest/week1.json", R"({"name": "week1", "rootPath": "assets/week1", "assets": [
        {"path": "images/x.png", "type": "IMAGE"}, {"path": "music/m.ogg", "type": "MUSIC"}]})");
    // This library's ids carry no prefix: its images/p.png becomes assets/images/p.png, whereas
    // the same kind of entry in shared becomes shared:assets/shared/images/s.png.
    t.write("manifest/default.json", R"({"name": "default", "rootPath": "assets", "assets": [
        {"path": "images/p.png", "type": "IMAGE"}, {"path": "data/list.txt", "type": "TEXT"}]})");
    // Must follow the manifests, which are what it loads.
    Assets::init();
}
} // namespace

// For images/s.png at level week1, the week1 library lacks the file, shared lists it as an image,
// and the result is shared:assets/shared/images/s.png. If neither has it, the plain assets/ id
// comes back whether or not anything is listed there.
TEST(Paths, GetPathResolvesLevelThenSharedThenPreload) {
    TempTree t;
    buildTree(t);
    struct Case {
        std::optional<std::string> level;
        const char* file;
        const char* type;
        const char* expected;
    } cases[] = {
        // No level yet: not even shared is consulted.
        {std::nullopt, "images/x.png", "IMAGE", "assets/images/x.png"},
        {std::nullopt, "images/s.png", "IMAGE", "assets/images/s.png"},
        {"week1", "images/x.png", "IMAGE", "week1:assets/week1/images/x.png"},
        {"week1", "images/s.png", "IMAGE", "shared:assets/shared/images/s.png"},
        {"week1", "images/p.png", "IMAGE", "assets/images/p.png"},
        {"week1", "images/none.png", "IMAGE", "assets/images/none.png"},
        // The type must fit: an image is not a text, a sound stands for music.
        {"week1", "images/x.png", "TEXT", "assets/images/x.png"},
        {"week1", "sounds/hit.ogg", "MUSIC", "shared:assets/shared/sounds/hit.ogg"},
        {"week1", "music/m.ogg", "SOUND", "week1:assets/week1/music/m.ogg"},
        // Level "shared" tests shared alone; a level without a library falls through to shared.
        {"shared", "images/x.png", "IMAGE", "shared:assets/shared/images/x.png"},
        {"week7", "images/x.png", "IMAGE", "shared:assets/shared/images/x.png"},
    };
    for (const auto& c : cases) {
        // Set directly and not through setCurrentLevel, because the table needs the state with no
        // level too.
        Paths::currentLevel = c.level;
        EXPECT_EQ(Paths::getPath(c.file, c.type), c.expected) << c.level.value_or("null") << " " << c.file;
    }
}

// When a library is named, the id is put together without checking that the asset exists, so
// none.png in shared still gets one. The names default and preload give a plain assets/ path, and
// an empty library name leaves its place empty on both sides, as in :assets//images/x.png.
TEST(Paths, BuildersConcatenateWithoutTesting) {
    TempTree t;
    buildTree(t);
    Paths::setCurrentLevel("week1");
    // The calls run while the array is being filled, so the level must be set beforehand: sound,
    // music and file name no library and depend on it.
    struct Case {
        std::string got;
        const char* expected;
    } cases[] = {
        {Paths::getPath("images/none.png", "IMAGE", "shared"), "shared:assets/shared/images/none.png"},
        {Paths::getPath("images/x.png", "IMAGE", ""), ":assets//images/x.png"},
        {Paths::getLibraryPath("a.txt", "default"), "assets/a.txt"},
        {Paths::getLibraryPath("a.txt"), "assets/a.txt"},
        {Paths::getLibraryPathForce("images/x.png", "week1"), "week1:assets/week1/images/x.png"},
        {Paths::txt("list", "preload"), "assets/data/list.txt"},
        {Paths::json("tutorial/tutorial", "preload"), "assets/data/tutorial/tutorial.json"},
        {Paths::xml("stage", "week1"), "week1:assets/week1/data/stage.xml"},
        {Paths::lua("data/song/script"), "assets/data/song/script.lua"},
        {Paths::sound("hit"), "shared:assets/shared/sounds/hit.ogg"},
        {Paths::music("m"), "week1:assets/week1/music/m.ogg"},
        {Paths::inst("Tutorial"), "songs:assets/songs/tutorial/Inst.ogg"},
        {Paths::voices("The-Vornhallow"), "songs:assets/songs/the-vornhallow/Voices.ogg"},
        {Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf"},
        {Paths::file("data/t.txt"), "shared:assets/shared/data/t.txt"},
        {Paths::modsImages("a/b"), "mods/images/a/b.png"},
        {Paths::modsXml("a"), "mods/images/a.xml"},
        {Paths::modsTxt("a"), "mods/images/a.txt"},
        {Paths::mods("data/x.txt"), "mods/data/x.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);

    // Both bounds are included, so 1 to 3 allows three ids. The draws show that no result falls
    // outside them, not that each number turns up.
    for (int i = 0; i < 20; ++i) {
        std::string id = Paths::soundRandom("missnote", 1, 3, "preload");
        EXPECT_TRUE(id == "assets/sounds/missnote1.ogg" || id == "assets/sounds/missnote2.ogg" ||
                    id == "assets/sounds/missnote3.ogg")
            << id;
    }

    Paths::currentLevel.reset();
    EXPECT_EQ(Paths::txt("freeplaySonglist"), "assets/data/freeplaySonglist.txt");
    // The setter lowers the case, so Week1 matches the library named week1.
    Paths::setCurrentLevel("Week1");
    EXPECT_EQ(Paths::currentLevel, "week1");
}

TEST(Paths, FileExistsAcceptsAnyPreloadIdAndModFiles) {
    TempTree t;
    buildTree(t);
    t.write("mods/images/m.png");
    // Writing the inner file also creates the folder data/dir, which is tested below.
    t.write("mods/data/dir/inside.txt");
    Paths::setCurrentLevel("week1");
    EXPECT_TRUE(Paths::fileExists("images/p.png", "TEXT")) << "the asset test takes no type";
    EXPECT_TRUE(Paths::fileExists("images/x.png", "IMAGE"));
    EXPECT_TRUE(Paths::fileExists("images/m.png", "IMAGE")) << "only under mods/";
    EXPECT_FALSE(Paths::fileExists("images/none.png", "IMAGE"));
    EXPECT_FALSE(Paths::fileExists("data/dir", "TEXT")) << "a folder is not a file";
    // The manifest does exist one step above assets/ and mods/, so false here means that the way
    // out was refused.
    EXPECT_FALSE(Paths::fileExists("../manifest/shared.json", "TEXT"));
}

// data/both.txt is in both mods/ and assets/, so it shows their order, and the true flag skips
// mods/. data/t.txt is in neither, so it is reached through the shared library.
TEST(Paths, GetTextFromFilePrefersModsThenAssetsThenLibraries) {
    TempTree t;
    buildTree(t);
    t.write("assets/shared/data/t.txt", "shared copy");
    t.write("assets/data/both.txt", "assets copy");
    t.write("mods/data/both.txt", "mods copy");
    // A real file just outside both folders: an empty result for ../secret.txt below cannot be due
    // to its absence.
    t.write("secret.txt", "outside");
    Paths::setCurrentLevel("week1");
    EXPECT_EQ(Paths::getTextFromFile("data/both.txt"), "mods copy");
    EXPECT_EQ(Paths::getTextFromFile("data/both.txt", true), "assets copy");
    EXPECT_EQ(Paths::getTextFromFile("data/t.txt"), "shared copy");
    EXPECT_EQ(Paths::getTextFromFile("data/none.txt"), std::nullopt);
    EXPECT_EQ(Paths::getTextFromFile("../secret.txt"), std::nullopt);
}
