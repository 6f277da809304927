// Decoding sound files and the one cache shared with the asset registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "OggFixture.h"
#include "SoundTestSupport.h"
#include "platform/assets/Assets.h"

namespace {

TEST(SoundData, ShortSoundsDecodeWholeAndLongOnesStream) {
    struct Case {
        int64_t frames;
        int channels;
        bool streamed;
    };
    // At 44100 frames a second the cases last 0.1, 3 and 11 seconds, so the switch from whole
    // decoding to streaming lies somewhere between 3 and 11.
    const Case cases[] = {{4410, 1, false}, {44100 * 3, 2, false}, {44100 * 11, 2, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.channels << " channels");
        std::string error;
        auto d = SoundData::fromMemory(makeOgg(c.frames, c.channels), &error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->frames, c.frames);
        EXPECT_EQ(d->channels, c.channels);
        EXPECT_EQ(d->rate, 44100);
        EXPECT_EQ(d->streamed(), c.streamed);
        EXPECT_NEAR(d->lengthMs(), c.frames * 1000.0 / 44100, 1e-9);
        if (!c.streamed) {
            // One 16-bit value per channel and frame: the 132300 stereo frames of the second case
            // make 264600 entries.
            EXPECT_EQ(d->pcm.size(), static_cast<size_t>(c.frames * c.channels));
        }

        // Whatever the kind, a reader gives every frame, and again from a seek.
        auto r = PcmReader::open(d);
        ASSERT_TRUE(r);
        // Room for 8192 stereo frames. read() counts frames, not values, so a mono case fills at
        // most half of it.
        std::vector<int16_t> buf(8192 * 2);
        int64_t total = 0;
        while (long n = r->read(buf.data(), 8192))
            total += n;
        EXPECT_EQ(total, c.frames);
        ASSERT_TRUE(r->seek(c.frames / 2));
        total = 0;
        while (long n = r->read(buf.data(), 8192))
            total += n;
        // Subtracting the half, rather than repeating it, stays right for an odd frame count too.
        EXPECT_EQ(total, c.frames - c.frames / 2);
    }
}

TEST(SoundData, DamagedOrMissingFilesAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(SoundData::fromMemory("OggS but not really", &error));
    EXPECT_FALSE(error.empty());
    std::string ogg = makeOgg(44100);
    EXPECT_FALSE(SoundData::fromMemory(ogg.substr(0, 40), &error)); // cut inside the headers
    EXPECT_FALSE(SoundData::fromFile("/nonexistent/sound.ogg", &error));
    // The string still held the text of earlier failures, so the exact match shows that fromFile
    // wrote its own reason.
    EXPECT_EQ(error, "cannot open the file");
    // A path out of the game folder never reaches the disk.
    resetSoundFrontEnd();
    EXPECT_FALSE(SoundCache::get("assets/sounds/../../../etc/passwd"));
}

TEST(SoundData, PrecachingThroughAssetsAndPlayingShareOneCopy) {
    auto old = std::filesystem::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("morrik-sound-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets/songs/tune");
    std::filesystem::current_path(dir);
    { std::ofstream("assets/songs/tune/Inst.ogg", std::ios::binary) << makeOgg(44100, 2); }
    auto manifest = std::make_shared<AssetManifest>();
    manifest->name = "songs";
    manifest->rootPath = "assets/songs";
    manifest->assets = {{"tune/Inst.ogg", AssetType::MUSIC}};
    Assets::registerLibrary("songs", AssetLibrary::fromManifest(manifest));
    resetSoundFrontEnd();
    auto rec = std::make_shared<RecordingBackend>();
    // Must follow resetSoundFrontEnd(), which puts the default output back and would drop this
    // one.
    FlxG::sound.useBackend(rec);

    // Library name, colon, then the root path joined to the manifest entry: "assets/songs" and
    // "tune/Inst.ogg".
    const std::string id = "songs:assets/songs/tune/Inst.ogg";
    // Registering the library does not load its sounds.
    EXPECT_FALSE(Assets::cache.hasSound(id));
    auto pre = Assets::getSound(id, true);
    ASSERT_TRUE(pre);
    EXPECT_TRUE(SoundCache::has(id));
    auto s = std::make_shared<FlxSound>();
    s->loadEmbedded(id);
    // 44100 frames at 44100 Hz are 1000 ms.
    EXPECT_NEAR(s->length(), 1000, 1e-6);
    // Compares addresses, since a second decoding with equal contents would defeat the sharing.
    EXPECT_EQ(SoundCache::get(id).get(), pre.get());

    s->destroy();
    resetSoundFrontEnd();
    Assets::libraries.erase("songs");
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
}

} // namespace
