/*
 * Checks the asset registry against small trees on disk: which ids exist under which type, how
 * libraries are listed, and how text and sounds are read. Assets::init() fills the registry from a
 * manifest where there is one and from a folder scan otherwise, so a tree has to be written before
 * it runs. Later lookups go by that listing, while file contents are read when asked for. The
 * registry and the sound cache are global, so a test sets up its own state first.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "platform/assets/Assets.h"
#include "platform/sound/SoundData.h"
#include "unit/sound/OggFixture.h"

namespace {
// A tree with manifests for two libraries and none for the others, which are scanned.
void buildTree(TempTree& t) {
    // Of these entries only notes.txt is written under the root, which lets the tests tell
    // "listed" from "on disk". The last path climbs two folders, from assets/shared to outside.txt
    // beside assets, and must not become an asset.
    t.write("manifest/shared.json", R"({"name": "shared", "rootPath": "assets/shared", "assets": [
        {"path": "images/x.png", "type": "IMAGE"},
        {"path": "sounds/hit.ogg", "type": "SOUND"},
        {"path": "data/blob.bin", "type": "BINARY"},
        {"path": "data/notes.txt", "type": "TEXT"},
        {"path": "../../outside.txt", "type": "TEXT"}]})");
    // Ids of the default library carry no prefix: its list.txt is "assets/data/list.txt", where
    // shared's files start with "shared:".
    t.write("manifest/default.json", R"({"name": "default", "rootPath": "assets", "assets": [
        {"path": "music/menu.ogg", "type": "MUSIC"},
        {"path": "data/list.txt", "type": "TEXT"},
        {"path": "fonts/f.ttf", "type": "FONT"}]})");
    t.write("assets/shared/data/notes.txt", "shared notes");
    t.write("assets/data/list.txt", "preload list");
    t.write("assets/week1/images/w.png");
    t.write("assets/week1/music/song.ogg");
    t.write("assets/week1/sounds/s.ogg");
    t.write("assets/week1/data/d.json");
    // The file really exists, so a lookup that fails for it fails because of the path and not
    // because nothing is there.
    t.write("outside.txt", "secret");
    // Comes last because the manifests and folders above are what it reads.
    Assets::init();
}
} // namespace

TEST(Assets, ExistsFollowsTheTypeRules) {
    TempTree t;
    buildTree(t);
    struct Case {
        const char* id;
        const char* type; // "" = no type
        bool expected;
    } cases[] = {
        {"shared:assets/shared/images/x.png", "IMAGE", true},
        {"shared:assets/shared/images/x.png", "", true},
        {"shared:assets/shared/images/x.png", "BINARY", true},
        {"shared:assets/shared/images/x.png", "TEXT", false},
        {"shared:assets/shared/sounds/hit.ogg", "MUSIC", true},
        {"shared:assets/shared/sounds/hit.ogg", "SOUND", true},
        {"shared:assets/shared/sounds/hit.ogg", "IMAGE", false},
        {"shared:assets/shared/data/blob.bin", "TEXT", true},
        {"shared:assets/shared/data/blob.bin", "IMAGE", false},
        {"shared:assets/shared/data/notes.txt", "BINARY", true},
        {"assets/music/menu.ogg", "SOUND", true},
        {"assets/fonts/f.ttf", "FONT", true},
        {"assets/fonts/f.ttf", "TEXT", false},
        {"assets/images/x.png", "", false},             // preload is not the shared library
        {"week1:assets/week1/images/x.png", "", false}, // nor is week1
        {"nolib:assets/nolib/images/x.png", "", false},
        {"shared:assets/outside.txt", "", false},
        {"shared:assets/shared/../../outside.txt", "", false},
    };
    // The table shows that a type is a request, not an exact match. BINARY accepts the image and
    // the text, TEXT accepts the binary but not an image or a font, SOUND and MUSIC stand for each
    // other, and an empty type takes whatever is listed. x.png and hit.ogg pass without being on
    // disk, so exists answers from the listing.
    for (const auto& c : cases)
        EXPECT_EQ(Assets::exists(c.id, std::string_view(c.type)), c.expected) << c.id << " " << c.type;
}

TEST(Assets, ScansLibrariesWithoutAManifest) {
    TempTree t;
    buildTree(t);
    EXPECT_TRUE(Assets::exists("week1:assets/week1/images/w.png", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("week1:assets/week1/music/song.ogg", AssetType::MUSIC));
    EXPECT_TRUE(Assets::exists("week1:assets/week1/data/d.json", AssetType::TEXT));
    // Asking for SOUND also returns the file from the music folder, in line with SOUND and MUSIC
    // being interchangeable.
    EXPECT_EQ(
        Assets::getLibrary("week1")->list(AssetType::SOUND),
        (std::vector<std::string>{"week1:assets/week1/music/song.ogg", "week1:assets/week1/sounds/s.ogg"}));
    // Only two manifests were written, yet each default name must have a library and a recorded
    // manifest path; loadLibrary uses that path to bring back a library that is not registered.
    for (const auto& name : Assets::defaultLibraryNames()) {
        EXPECT_TRUE(Assets::hasLibrary(name)) << name;
        EXPECT_NE(Assets::getLibrary(name), nullptr) << name;
        EXPECT_EQ(Assets::libraryPaths.at(name), "manifest/" + name + ".json");
    }
}

TEST(Assets, ScannedPreloadLeavesOutTheNamedLibraries) {
    TempTree t;
    t.write("assets/images/p.png");
    t.write("assets/shared/images/s.png");
    t.write("assets/songs/tutorial/Inst.ogg");
    Assets::init();
    // The default library's root is assets/, which also contains shared/ and songs/. Their files
    // are left out of its scan, otherwise one file would be listed under two ids.
    EXPECT_EQ(Assets::getLibrary("default")->list(), (std::vector<std::string>{"assets/images/p.png"}));
    EXPECT_TRUE(Assets::exists("songs:assets/songs/tutorial/Inst.ogg", AssetType::SOUND));
    EXPECT_FALSE(Assets::exists("assets/shared/images/s.png"));
}

TEST(Assets, GetTextReadsOnDemandAndMissesQuietly) {
    TempTree t;
    buildTree(t);
    EXPECT_EQ(Assets::getText("shared:assets/shared/data/notes.txt"), "shared notes");
    // Changed after init: the listing stays as it was, but the contents come from the disk on each
    // call.
    t.write("assets/shared/data/notes.txt", "edited");
    EXPECT_EQ(Assets::getText("shared:assets/shared/data/notes.txt"), "edited") << "no caching";
    EXPECT_EQ(Assets::getText("assets/data/list.txt"), "preload list");
    EXPECT_EQ(Assets::getText("assets/data/unlisted.txt"), std::nullopt);
    EXPECT_EQ(Assets::getText("shared:assets/shared/images/x.png"), std::nullopt) << "listed but not on disk";
}

TEST(Assets, LoadLibraryCompletesAtOnce) {
    TempTree t;
    buildTree(t);
    bool done = false;
    // The handler is attached after the load has finished and must still run at once, since done
    // is checked right below with no frame or wait between.
    Assets::loadLibrary("shared").onComplete(
        [&](const std::shared_ptr<AssetLibrary>& lib) { done = lib == Assets::getLibrary("shared"); });
    EXPECT_TRUE(done);

    std::string error;
    // Neither registered nor known by a manifest path, so the result is an error passed to the
    // handler, not an exception.
    Assets::loadLibrary("week9").onError([&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "There is no asset library with an ID of \"week9\"");

    // A library known by manifest path but not yet registered is loaded on request.
    Assets::libraries.erase("week1");
    EXPECT_FALSE(Assets::hasLibrary("week1"));
    // Erasing dropped the library but not its entry in libraryPaths. With no manifest on disk,
    // week1's folder is scanned again, which is why w.png is found afterwards.
    auto f = Assets::loadLibrary("week1");
    ASSERT_TRUE(f.isComplete());
    EXPECT_TRUE(Assets::exists("week1:assets/week1/images/w.png"));
}

TEST(Assets, SoundsAreDecodedOnceThroughTheSoundCache) {
    TempTree t;
    buildTree(t);
    // Written after init, which works because both files are already listed in the manifests.
    t.write("assets/shared/sounds/hit.ogg", makeOgg(441, 1));
    t.write("assets/music/menu.ogg", makeOgg(441, 2));
    // The cache outlives a test; emptying it makes the first getSound really decode the file.
    SoundCache::clear();
    auto a = Assets::getSound("shared:assets/shared/sounds/hit.ogg");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->channels, 1);
    EXPECT_TRUE(Assets::cache.hasSound("shared:assets/shared/sounds/hit.ogg"));
    // Cached: the file is not read again.
    std::filesystem::remove("assets/shared/sounds/hit.ogg");
    EXPECT_EQ(Assets::getSound("shared:assets/shared/sounds/hit.ogg"), a);
    // Passing false bypasses the cache, so the removed file is missed even though its sound is
    // still held.
    EXPECT_EQ(Assets::getSound("shared:assets/shared/sounds/hit.ogg", false), nullptr);
    EXPECT_EQ(Assets::getSound("shared:assets/shared/images/x.png"), nullptr) << "not a sound";
    EXPECT_TRUE(Assets::loadSound("assets/music/menu.ogg").isComplete());
    // An id that no library lists gives a future in the error state, as a missing library does.
    EXPECT_TRUE(Assets::loadSound("assets/nothing.ogg").isError());
    Assets::cache.clear();
    EXPECT_FALSE(Assets::cache.hasSound("assets/music/menu.ogg"));
}
