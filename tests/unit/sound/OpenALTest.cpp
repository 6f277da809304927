// The OpenAL Soft output on generated OGG files: on a loopback device mixed by the test, whose clock the test
// drives (so "the audio clock" is exact), and on the null driver in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "OggFixture.h"
#include "SoundTestSupport.h"
#include "platform/sound/null/SilentBackend.h"
#include "platform/sound/openal/OpenALBackend.h"
#include "platform/util/Trace.h"

namespace {

constexpr int RATE = 44100;
constexpr int PERIOD = 1024; // frames per mix, as OpenAL Soft's own devices use

struct Loopback : ::testing::Test {
    double t0 = 100.0;
    double now = t0;
    int64_t mixed = 0; // device frames mixed so far
    bool capture = false;
    std::vector<int16_t> out; // interleaved stereo, while capturing
    std::shared_ptr<OpenALBackend> al;

    void SetUp() override {
        resetSoundFrontEnd();
        OpenALOptions o;
        o.loopback = true;
        o.pumpThread = false;
        o.frequency = RATE;
        o.clock = [this] { return now; };
        std::string error;
        al = OpenALBackend::open(o, &error);
        ASSERT_TRUE(al) << error;
        FlxG::sound.useBackend(al);
    }
    void TearDown() override {
        resetSoundFrontEnd();
        al.reset();
    }

    // Time passes, and the mixer takes each period as it falls due, the way a device's mixer thread does.
    void advance(double dt) {
        now += dt;
        while (static_cast<double>(mixed + PERIOD) <= (now - t0) * RATE + 1e-6) {
            std::vector<int16_t> buf(PERIOD * 2);
            al->renderSamples(PERIOD, buf.data());
            if (capture) out.insert(out.end(), buf.begin(), buf.end());
            mixed += PERIOD;
        }
    }
    // One game frame: time passes, then the sound step and the end-of-frame flush.
    void frame(double dt = 1.0 / 60) {
        advance(dt);
        FlxG::sound.update(dt);
        FlxG::sound.flush();
    }
    // Where a voice started when `mixedAtStart` frames had been mixed is heard now, in ms: its place in the
    // mix, less the output latency.
    double heardPosition(int64_t mixedAtStart) const {
        return ((now - t0) * RATE - static_cast<double>(mixedAtStart)) * 1000.0 / RATE -
               al->outputLatency() * 1000;
    }
    // Frames by which the right channel runs ahead of the left in the captured mix.
    int rightAhead(int maxLag) const {
        size_t n = out.size() / 2;
        size_t window = n - 2 * static_cast<size_t>(maxLag);
        double best = -1e300;
        int bestLag = 0;
        for (int lag = -maxLag; lag <= maxLag; ++lag) {
            double sum = 0;
            for (size_t i = static_cast<size_t>(maxLag); i < static_cast<size_t>(maxLag) + window; ++i)
                sum += static_cast<double>(out[2 * i]) * out[2 * (i + lag) + 1];
            if (sum > best) best = sum, bestLag = lag;
        }
        return -bestLag;
    }
};

TEST_F(Loopback, MusicTimeFollowsTheMixWithinAMillisecondAndNeverRunsBack) {
    auto path = writeOgg("clock.ogg", 12 * RATE);
    auto music = FlxG::sound.playMusic(path, 1, false);
    ASSERT_NEAR(music->length(), 12000, 1);
    FlxG::sound.flush();
    int64_t start = mixed;

    double last = music->time();
    double worst = 0, worstStep = 0;
    for (int i = 0; i < 300; ++i) {
        frame();
        double t = music->time();
        ASSERT_GE(t, last) << "frame " << i;
        if (i >= 30) {
            worst = std::max(worst, std::abs(t - heardPosition(start)));
            worstStep = std::max(worstStep, std::abs((t - last) - 1000.0 / 60));
        }
        last = t;
    }
    EXPECT_LT(worst, 1.0);
    // Smooth: each frame moves by about a frame, never by a mix period at once.
    EXPECT_LT(worstStep, 1.0);

    // A seek lands exactly, then runs on with the mix again.
    music->setTime(6000);
    EXPECT_DOUBLE_EQ(music->time(), 6000);
    FlxG::sound.flush();
    start = mixed;
    last = 6000;
    worst = 0;
    for (int i = 0; i < 120; ++i) {
        frame();
        double t = music->time();
        ASSERT_GE(t, last) << "frame " << i << " after the seek";
        if (i >= 30) worst = std::max(worst, std::abs(t - (6000 + heardPosition(start))));
        last = t;
    }
    EXPECT_LT(worst, 1.0);
}

// Left: the instrumental's signal; right: the voices', the same noise. Lined up, the mix has them in step.
std::pair<std::string, std::string> songPair() {
    std::vector<float> noise(static_cast<size_t>(12 * RATE));
    uint32_t x = 2463534242u;
    float y = 0;
    for (auto& v : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        y += 0.2f * (static_cast<float>(x) / 4294967296.0f - 0.5f - y);
        v = 2.5f * y;
    }
    auto inst = makeOgg(static_cast<int64_t>(noise.size()), 2, RATE,
                        [&](int64_t f, int c) { return c == 0 ? noise[static_cast<size_t>(f)] : 0.0f; });
    auto voices = makeOgg(static_cast<int64_t>(noise.size()), 2, RATE,
                          [&](int64_t f, int c) { return c == 1 ? noise[static_cast<size_t>(f)] : 0.0f; });
    return {writeTempFile("Inst.ogg", inst), writeTempFile("Voices.ogg", voices)};
}

TEST_F(Loopback, SongStreamsStayOnTheSameSampleAfterSeeks) {
    auto [instPath, voicesPath] = songPair();
    auto voices = std::make_shared<FlxSound>();
    voices->loadEmbedded(voicesPath);
    FlxG::sound.list.add(voices);
    auto music = FlxG::sound.playMusic(instPath, 1, false);
    voices->play();
    for (int i = 0; i < 60; ++i)
        frame();

    auto measure = [&](int frames, int maxLag) {
        out.clear();
        capture = true;
        for (int i = 0; i < frames; ++i)
            frame();
        capture = false;
        return rightAhead(maxLag);
    };
    EXPECT_EQ(measure(12, 64), 0) << "started in one frame";
    EXPECT_NEAR(voices->time(), music->time(), 1e-6);

    // The measure sees a real offset: voices pushed 50 ms ahead.
    voices->setTime(music->time() + 50);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(measure(15, 2600), 50 * RATE / 1000, 2);

    // The game's resync, from the middle of a mix period and of a frame: the voices are placed where the
    // instrumental will be heard when they start.
    advance(0.007);
    voices->pause();
    voices->setTime(music->time());
    voices->play();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_LE(std::abs(measure(12, 64)), 1);
    EXPECT_NEAR(voices->time(), music->time(), 1.0);

    // The chart editor: both paused, both sought, voices played before the music in one frame.
    music->pause();
    voices->pause();
    for (int i = 0; i < 5; ++i)
        frame();
    music->setTime(3000);
    voices->setTime(3000);
    voices->play();
    music->play();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(measure(12, 64), 0);
    EXPECT_NEAR(music->time(), 3000 + 22 * 1000.0 / 60, 25.0);
}

TEST_F(Loopback, ShortSoundsPlayWholeAndCompleteOnce) {
    SoundCache::put("hit", SoundData::fromMemory(makeOgg(RATE * 3 / 10, 1)));
    ASSERT_FALSE(SoundCache::get("hit")->streamed());
    int ends = 0;
    auto a = FlxG::sound.play("hit", 1, false, nullptr, true, [&] { ++ends; });
    auto b = FlxG::sound.play("hit", 0.5); // overlapping voices of one buffer
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_TRUE(a->playing());
    EXPECT_NEAR(a->time(), 12 * 1000.0 / 60, 25.0);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(a->destroyed());
    EXPECT_TRUE(b->destroyed());

    // A looping one wraps.
    auto loop = FlxG::sound.load("hit", 1, true, nullptr, false, true);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(loop->playing());
    EXPECT_LT(loop->time(), 300);
}

TEST_F(Loopback, LoopingMusicWrapsCleanly) {
    auto music = FlxG::sound.playMusic(writeOgg("menu.ogg", 11 * RATE));
    ASSERT_TRUE(SoundCache::get(music->assetId())->streamed());
    music->setTime(10500);
    double last = 10500;
    bool wrapped = false;
    for (int i = 0; i < 60; ++i) {
        frame();
        double t = music->time();
        if (t < last) {
            EXPECT_GT(last, 10900);
            EXPECT_LT(t, 100);
            wrapped = true;
        }
        last = t;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(music->playing());
    EXPECT_NEAR(last, 500 - 23, 30);
}

TEST(OpenALNullDriver, MusicTimeRunsWithTheDeviceInRealTime) {
    // OpenAL Soft reads its driver list once per process; under ctest every test runs alone.
    setenv("ALSOFT_DRIVERS", "null", 1);
    resetSoundFrontEnd();
    std::string error;
    auto al = OpenALBackend::open({}, &error);
    if (!al) GTEST_SKIP() << "OpenAL was already set up without the null driver in this process: " << error;
    FlxG::sound.useBackend(al);
    auto music = FlxG::sound.playMusic(writeOgg("realtime.ogg", 12 * RATE), 1, false);
    FlxG::sound.flush();
    auto begin = std::chrono::steady_clock::now();
    double last = 0;
    while (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(600)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        FlxG::sound.update(1.0 / 60);
        double t = music->time();
        ASSERT_GE(t, last);
        last = t;
    }
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // The device starts a period or two late and reports its buffer as latency; beyond that it keeps pace.
    EXPECT_GT(last, wall - 250);
    EXPECT_LT(last, wall + 30);
    resetSoundFrontEnd();
}

TEST(SoundOutputChoice, AnUnopenableDeviceFallsBackToSilentWithOneLine) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto backend = SoundFrontEnd::openDefaultBackend("no such audio device");
    setTraceSink(nullptr);
    ASSERT_TRUE(backend);
    EXPECT_STREQ(backend->name(), "silent");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silent"), std::string::npos);
}

TEST(SilentOutput, ClockRunsInRealTimeAndSongsEnd) {
    resetSoundFrontEnd();
    double now = 50;
    FlxG::sound.useBackend(std::make_shared<SilentBackend>([&] { return now; }));
    SoundCache::put("song", SoundData::silence(2000));
    int ends = 0;
    auto music = FlxG::sound.playMusic("song", 1, false);
    music->onComplete = [&] { ++ends; };
    now += 1.25;
    EXPECT_NEAR(music->time(), 1250, 1e-6);
    FlxG::sound.update(0);
    EXPECT_EQ(ends, 0);
    now += 1;
    FlxG::sound.update(0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(music->playing());

    auto loop = FlxG::sound.load("song", 1, true, nullptr, false, true);
    now += 4.5;
    EXPECT_NEAR(loop->time(), 500, 1e-6);
    resetSoundFrontEnd();
}

} // namespace
