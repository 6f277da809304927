/*
 * Checks which names GameFiles::find accepts, by running one table of names against a game folder
 * that SetUp fills with plain files, a folder, a pipe and several links. Each row expects File,
 * Missing or Refused, depending on where the name leads and what lies there. The TempTree member
 * has already moved the process into its own folder when SetUp runs, so the relative paths land
 * inside it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempTree.h"
#include "platform/assets/GameFiles.h"

namespace fs = std::filesystem;

namespace {

// A game folder with a listed library, loose files, links that stay inside and links that lead out.
struct GameFilesTest : ::testing::Test {
    TempTree t;
    // A sibling of the game folder, so TempTree does not delete it and TearDown has to.
    fs::path outside;

    void SetUp() override {
        outside = t.root().string() + "-outside";
        fs::create_directories(outside / "images");
        std::ofstream(outside / "images" / "secret.png") << "x";
        t.write("assets/shared/images/listed.png");
        t.write("assets/images/loose.png");
        t.write("mods/images/mod.png");
        t.write("beside/assets.png"); // in the game folder, but in neither assets/ nor mods/
        fs::create_directories("assets/images/folder.png");
        // A pipe exists but is not a regular file, so it must count as Missing; opening one to
        // read would block until a writer came.
        ASSERT_EQ(mkfifo("mods/images/pipe.png", 0600), 0);
        // A relative link target is resolved from the link's own folder, here mods/images, not
        // from the working directory.
        fs::create_symlink("../../assets/images/loose.png", "mods/images/inside.png");
        fs::create_symlink(fs::absolute("mods/images"), "assets/images/modlink");
        fs::create_symlink(outside / "images" / "secret.png", "mods/images/out.png");
        fs::create_symlink(outside / "images", "assets/images/outdir");
        fs::create_symlink("/dev/zero", "assets/images/zero.png");
        Assets::init();
    }
    void TearDown() override { fs::remove_all(outside); }
};

} // namespace

TEST_F(GameFilesTest, NamesResolveOnlyToRegularFilesUnderAssetsOrMods) {
    using F = GameFiles::Found;
    // In the row with the NUL, length 25 covers 23 characters of path, the NUL and the x. Without
    // it the string would end at the NUL and equal the accepted loose.png name.
    struct Case {
        std::string name;
        F found;
    } cases[] = {
        {"shared:assets/shared/images/listed.png", F::File},
        {"assets/images/loose.png", F::File},
        {"mods/images/mod.png", F::File},
        {"mods/images/inside.png", F::File},        // a link that stays inside
        {"assets/images/modlink/mod.png", F::File}, // through a folder link to mods/
        {fs::absolute("assets/images/loose.png").string(), F::File},
        {"assets/images/nothing.png", F::Missing},
        {"assets/images/folder.png", F::Missing},
        {"mods/images/pipe.png", F::Missing},
        {"assets/images/../../beside/assets.png", F::Refused},
        {"assets/images/../images/loose.png", F::Refused}, // ".." is refused even when it comes back
        {"shared:assets/shared/../../" + outside.filename().string() + "/images/secret.png", F::Refused},
        {(outside / "images" / "secret.png").string(), F::Refused},
        {"mods/images/out.png", F::Refused},
        {"assets/images/outdir/secret.png", F::Refused},
        {"assets/images/zero.png", F::Refused},
        {"beside/assets.png", F::Refused},
        {"assets\\images\\loose.png", F::Refused},
        {std::string("assets/images/loose.png\0x", 25), F::Refused},
        {"", F::Refused},
    };
    for (const auto& c : cases) {
        auto found = GameFiles::find(c.name);
        EXPECT_EQ(found.found, c.found) << c.name;
        // The result's bool conversion must be true for File alone, so Missing and Refused both
        // read as failure.
        EXPECT_EQ(static_cast<bool>(found), c.found == F::File) << c.name;
        if (found) EXPECT_TRUE(fs::is_regular_file(found.path)) << c.name;
    }
}
