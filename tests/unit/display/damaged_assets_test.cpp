// Damaged pictures, sheets and sounds a player might have: each is tried once and traced once, however often
// the game asks for it, until the caches are cleared; none blocks or crashes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxGraphic.h"
#include "platform/display/FlxSprite.h"
#include "platform/sound/SoundData.h"
#include "platform/util/Trace.h"
#include "unit/paths/TempTree.h"
#include "unit/sound/OggFixture.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the picture's bytes from being altered by newline translation. A file that
// cannot be opened gives an empty string rather than an error.
std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(MORRIK_TEST_FIXTURES) + "/display/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The graphic cache, the sound cache, customImagesLoaded and the trace sink outlive a single test,
// so the fixture resets them around it. The count of traces per asset means something only when no
// earlier test has left a remembered failure behind.
struct DamagedAssets : ::testing::Test {
    TempTree t;
    std::vector<std::string> traces;
    void SetUp() override {
        FlxG::bitmap.clearCache();
        SoundCache::clear();
        // The sink holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture dies. A later trace would otherwise be pushed into a destroyed vector.
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        FlxG::bitmap.clearCache();
        SoundCache::clear();
        Paths::customImagesLoaded.clear();
    }
    // Counts lines, not occurrences: the comparison adds 0 or 1, so a line that holds the part
    // twice still counts once.
    int tracesNaming(const std::string& part) const {
        int n = 0;
        for (const auto& line : traces)
            n += line.find(part) != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(DamagedAssets, ADamagedSheetIsDecodedAndTracedOnceHoweverOftenItIsAskedFor) {
    std::string png = fixtureBytes("atlas.png"), xml = fixtureBytes("atlas.xml");
    // Each case spoils one half of the pair and keeps the other intact, so a failure points to
    // either the picture or its description.
    struct Case {
        const char* what;
        std::string png, xml;
    } cases[] = {
        {"not a picture", "not a png at all", xml},
        {"a zero-length picture", "", xml},
        {"a truncated picture", png.substr(0, png.size() / 2), xml},
        {"a broken description", png, "<TextureAtlas><SubTexture name="},
        {"a description without frames", png, "<Nothing/>"},
    };
    // The number runs on over cases and roots, giving sheet0 to sheet9. A repeated key would be
    // answered from the caches and its new files never tried.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* root : {"assets/images/", "mods/images/"}) {
            std::string key = "sheet" + std::to_string(n++);
            t.write(root + key + ".png", c.png);
            t.write(root + key + ".xml", c.xml);
            traces.clear();
            // As every note of a song does: what the first asked traced, the others add nothing to.
            size_t first = 0;
            for (int i = 0; i < 50; ++i) {
                // A fresh sprite each time, so nothing remembered in the sprite itself can hide a
                // second decoding.
                FlxSprite note;
                note.setFrames(Paths::getSparrowAtlas(key));
                EXPECT_EQ(note.numFrames(), 0);
                if (i == 0) first = traces.size();
            }
            // The exact number of traces is left open, but it may not be 0: damage has to be
            // reported at least once.
            EXPECT_GE(first, 1u) << root;
            EXPECT_EQ(traces.size(), first) << root;
            // Cleared caches try it again, once.
            FlxG::bitmap.clearCache();
            // This record is separate from the bitmap cache, so both are emptied before the retry.
            Paths::customImagesLoaded.clear();
            traces.clear();
            Paths::getSparrowAtlas(key);
            Paths::getSparrowAtlas(key);
            // Two requests after clearing add up to what the very first request traced, so the
            // first of them tried the files again and the second stayed silent.
            EXPECT_EQ(traces.size(), first) << root;
        }
    }
}

TEST_F(DamagedAssets, FramesOutsideThePictureAndFoldersNamedLikeAssetsDrawNothingHarmful) {
    t.write("assets/images/odd.png", fixtureBytes("atlas.png"));
    t.write("assets/images/odd.xml",
            "<TextureAtlas>"
            "<SubTexture name=\"a0\" x=\"-50\" y=\"-50\" width=\"9000\" height=\"9000\"/>"
            "<SubTexture name=\"a1\" x=\"2\" y=\"2\" width=\"-4\" height=\"0\"/>"
            "<SubTexture name=\"a2\" x=\"nan\" y=\"1e308\" width=\"1e308\" "
            "height=\"2\" frameWidth=\"-1\" frameHeight=\"1e308\"/>"
            "</TextureAtlas>");
    FlxSprite s;
    s.setFrames(Paths::getSparrowAtlas("odd"));
    // Frames with impossible rectangles are kept, not dropped, so the numbering of the frames in
    // the description still holds.
    EXPECT_EQ(s.numFrames(), 3);
    s.animation.addByPrefix("a", "a", 24);
    s.animation.play("a");
    for (int i = 0; i < 10; ++i) {
        // A step lasts one frame at 24 frames per second, so the walk moves on through the odd
        // frames. There is no check in the loop: the test passes by getting through update and
        // draw.
        s.update(1.0 / 24);
        s.draw();
    }

    // A folder passes a plain test for existence yet cannot be read as a file, so the loaders have
    // to cope with a path that is there but gives no bytes.
    fs::create_directories("assets/images/folder.png");
    fs::create_directories("mods/images/folder.png");
    fs::create_directories("assets/sounds/folder.ogg");
    traces.clear();
    for (int i = 0; i < 5; ++i) {
        FlxSprite f;
        f.loadGraphic(Paths::image("folder"));
        EXPECT_EQ(f.frameWidth, 0);
        EXPECT_FALSE(SoundCache::get("assets/sounds/folder.ogg"));
    }
    // Five requests leave one trace, although a folder of that name lies under both roots.
    EXPECT_EQ(tracesNaming("folder.png"), 1);
    EXPECT_EQ(tracesNaming("folder.ogg"), 1);
}

TEST_F(DamagedAssets, ADamagedSoundIsReadOnceUntilTheCacheIsCleared) {
    // The intact sound serves twice: pieces of it make the damaged cases, and the whole of it
    // later mends them on disk.
    std::string ogg = makeOgg(4410);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a sound", "not an ogg"},
        {"a zero-length sound", ""},
        {"a sound cut inside its headers", ogg.substr(0, 40)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new id per case, as a failure remembered for one file would answer for the next.
        std::string id = "assets/sounds/bad" + std::to_string(n++) + ".ogg";
        t.write(id, c.bytes);
        traces.clear();
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(SoundCache::get(id));
        EXPECT_EQ(tracesNaming(id), 1);
        // Mended on disk: not read again until the cache is cleared.
        t.write(id, ogg);
        // The file is good by now, so a refusal can come only from the remembered failure. Both
        // get and load have to honour it.
        EXPECT_FALSE(SoundCache::get(id));
        EXPECT_FALSE(SoundCache::load(id));
        SoundCache::clear();
        EXPECT_TRUE(SoundCache::get(id));
    }
    // A truncated sound plays what it holds.
    t.write("assets/sounds/cut.ogg", ogg.substr(0, ogg.size() * 2 / 3));
    // Null is accepted here, since the cut may leave too little to open. If the sound does open,
    // it may not claim more frames than the 4410 it was made with.
    auto cut = SoundCache::get("assets/sounds/cut.ogg");
    if (cut) {
        EXPECT_LE(cut->frames, 4410);
        auto reader = PcmReader::open(cut);
        // The loop ends once read returns 0 or less. What was read is not compared; the point is
        // that reading past the cut comes to an end.
        std::vector<int16_t> buf(8192);
        if (reader)
            while (reader->read(buf.data(), 4096) > 0) {
            }
    }
}
