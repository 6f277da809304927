/*
 * Tests how a mod's image and sheet description take the place of the library's, each on its own,
 * and how they fall back when a mod file is gone, broken or out of bounds. SetUp lays out a
 * library image x with both kinds of description, and each test then drops files into mods/images.
 * The map Paths::customImagesLoaded and the cache FlxG::bitmap are shared by the whole process, so
 * both are emptied before and after each test.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxGraphic.h"

namespace {
struct PathsImage : ::testing::Test {
    TempTree t;
    void SetUp() override {
        FlxG::bitmap.clearCache();
        Paths::customImagesLoaded.clear();
        t.copyFixture("lib-2x2.png", "assets/shared/images/x.png");
        t.copyFixture("lib.txt", "assets/shared/images/x.txt");
        t.copyFixture("lib.xml", "assets/shared/images/x.xml");
        Assets::init();
        // With no level set, getPath does not look in shared at all. The level week1 has no files
        // here, so lookups go on to the shared library.
        Paths::setCurrentLevel("week1");
    }
    void TearDown() override {
        Paths::customImagesLoaded.clear();
        FlxG::bitmap.clearCache();
    }
    // Keeps the order of the frames, so the comparisons check order as well as content.
    static std::vector<std::string> names(const std::shared_ptr<FlxAtlasFrames>& f) {
        std::vector<std::string> out;
        for (auto& fr : f->frames)
            out.push_back(fr->name);
        return out;
    }
};
} // namespace

// Follows one name through three states: no mod file, mod file present, mod file removed. The
// returned id or graphic shows which source won.
TEST_F(PathsImage, ModGraphicIsCachedUntilItsFileGoes) {
    EXPECT_EQ(Paths::addCustomGraphic("x"), nullptr);
    EXPECT_EQ(Paths::image("x").id, "shared:assets/shared/images/x.png");

    t.copyFixture("mod-4x2.png", "mods/images/x.png");
    auto g = Paths::addCustomGraphic("x");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width, 4);
    EXPECT_TRUE(g->persist);
    // The same pointer on a second call shows that the graphic comes from the cache and is not
    // loaded anew.
    EXPECT_EQ(Paths::addCustomGraphic("x"), g);
    EXPECT_EQ(Paths::image("x").graphic, g);

    // The entry stays in the map after the file goes, so its presence there does not prove that
    // the mod image is in use.
    std::filesystem::remove("mods/images/x.png");
    EXPECT_EQ(Paths::addCustomGraphic("x"), nullptr);
    EXPECT_EQ(Paths::customImagesLoaded.count("x"), 1u) << "still listed, no longer used";
    EXPECT_EQ(Paths::image("x").id, "shared:assets/shared/images/x.png");
}

TEST_F(PathsImage, UnreadableOrUnsafeModImagesFallBack) {
    t.write("mods/images/broken.png", "not a png");
    // A file that fails to decode gives null and leaves no entry in the map, and image() returns
    // the plain assets/ id.
    EXPECT_EQ(Paths::addCustomGraphic("broken"), nullptr);
    EXPECT_EQ(Paths::customImagesLoaded.count("broken"), 0u);
    EXPECT_EQ(Paths::image("broken").id, "assets/images/broken.png");

    // From mods/images, the name ../../secret leads to this file in the game folder. It exists and
    // is a good image, so the null comes from the path and not from a missing file.
    t.copyFixture("mod-4x2.png", "secret.png");
    EXPECT_EQ(Paths::addCustomGraphic("../../secret"), nullptr);
}

// The fixtures tell the sources apart: the library image is 2 wide and the mod image 4, and frame
// names begin with lib or mod. Files are added one at a time, so each step changes a single
// source.
TEST_F(PathsImage, AtlasImageAndDescriptionAreFoundIndependently) {
    // Library image and library description.
    auto lib = Paths::getPackerAtlas("x");
    EXPECT_EQ(names(lib), std::vector<std::string>{"libA"});
    EXPECT_EQ(lib->parent->width, 2);

    // A mod description pairs with the library image.
    t.copyFixture("mod.txt", "mods/images/x.txt");
    auto modText = Paths::getPackerAtlas("x");
    EXPECT_EQ(names(modText), (std::vector<std::string>{"modA", "modB"}));
    EXPECT_EQ(modText->parent->width, 2);

    // A mod image pairs with the library's Sparrow description.
    t.copyFixture("mod-4x2.png", "mods/images/x.png");
    auto sparrow = Paths::getSparrowAtlas("x");
    EXPECT_EQ(names(sparrow), (std::vector<std::string>{"libIdle0000", "libIdle0001"}));
    // The sheet must share the very graphic held in the map, not a second copy of it.
    EXPECT_EQ(sparrow->parent, Paths::customImagesLoaded.at("x"));

    t.copyFixture("mod.xml", "mods/images/x.xml");
    EXPECT_EQ(names(Paths::getSparrowAtlas("x")), std::vector<std::string>{"modIdle0000"});
}

TEST_F(PathsImage, AOneLineModDescriptionIsTextNeverAFileToRead) {
    // A sheet description outside the game folder, with frames of its own.
    std::filesystem::path outside = t.root().parent_path() / (t.root().filename().string() + "-outside.xml");
    // Both outside files hold real frames, so a description wrongly taken as a path would give a
    // frame count above 0.
    std::filesystem::copy_file(TempTree::fixturePath("mod.xml"), outside);
    std::filesystem::path outsideTxt =
        t.root().parent_path() / (t.root().filename().string() + "-outside.txt");
    std::filesystem::copy_file(TempTree::fixturePath("mod.txt"), outsideTxt);
    const std::string outsideNames[] = {outside.string(), "../" + outside.filename().string(),
                                        "mods/images/../../" + outside.filename().string()};
    for (const auto& name : outsideNames) {
        t.write("mods/images/x.xml", name);
        // Swaps the last four characters, .xml, for .txt, so that each parser is pointed at a file
        // in its own format.
        t.write("mods/images/x.txt", name.substr(0, name.size() - 4) + ".txt");
        // Nothing cached in an earlier round may answer for this one.
        FlxG::bitmap.clearCache();
        EXPECT_EQ(Paths::getSparrowAtlas("x")->numFrames(), 0) << name;
        EXPECT_EQ(Paths::getPackerAtlas("x")->numFrames(), 0) << name;
    }
    std::filesystem::remove(outside);
    std::filesystem::remove(outsideTxt);
    // A one-line description that is a sheet still reads as one.
    t.write("mods/images/x.xml", "<TextureAtlas><SubTexture name=\"line0000\" x=\"0\" y=\"0\" width=\"1\" "
                                 "height=\"1\"/></TextureAtlas>");
    EXPECT_EQ(names(Paths::getSparrowAtlas("x")), std::vector<std::string>{"line0000"});
}

TEST_F(PathsImage, ClearingTheMapLetsThePurgeFreeUnusedModGraphics) {
    t.copyFixture("mod-4x2.png", "mods/images/x.png");
    // The weak pointer owns nothing, so it expires only once the map and the bitmap cache have
    // both let go of the graphic.
    std::weak_ptr<FlxGraphic> weak = Paths::addCustomGraphic("x");
    Paths::clearCustomImages();
    EXPECT_TRUE(Paths::customImagesLoaded.empty());
    FlxG::bitmap.clearUnused();
    EXPECT_TRUE(weak.expired());
    // The mod file is still on disk, so the next request loads it again, and the new graphic must
    // be marked persist like the first.
    auto again = Paths::addCustomGraphic("x");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->persist);
}
