// The loading screen: what it waits for, and the picture and bar it shows meanwhile.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClientPrefs.h"
#include "core/CustomFadeTransition.h"
#include "core/LoadingState.h"
#include "core/PlayerSettings.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/Events.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/display/FlxSprite.h"
#include "platform/input/FlxKey.h"
#include "platform/util/Trace.h"
#include "unit/paths/TempTree.h"

namespace {

// An empty state to load toward. The tests compare FlxG::state with the fixture's pointer to it,
// so reaching it proves the switch took place.
class Target : public MusicBeatState {};

// SetUp builds the screen and the game, but the screen's jobs exist only once a first frame has
// run. A test can therefore still set PlayState::SONG in its body before calling frames(1).
struct LoadingScreen : ::testing::Test {
    TempTree tree;
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<Target> target = std::make_shared<Target>();
    std::shared_ptr<LoadingState> screen;
    std::vector<std::string> lines;

    void SetUp() override {
        // The folders must be on disk before Assets::init() scans them. Week 0 uses the tutorial
        // level, so shared and tutorial are the libraries the screen asks about.
        tree.write("assets/shared/images/x.png");
        tree.write("assets/tutorial/images/x.png");
        tree.write("assets/songs/readme.txt");
        std::filesystem::create_directories("assets/images");
        std::filesystem::copy_file(std::string(MORRIK_TEST_FIXTURES) + "/display/atlas.png",
                                   "assets/images/tembray.png"); // 16 x 8
        Assets::init();
        PlayState::SONG = nullptr;
        PlayState::storyWeek = 0;
        PlayerSettings::reset();
        PlayerSettings::init();
        // Keeps the text after the first ": ", so the expected lines do not depend on the prefix
        // of a trace.
        setTraceSink([this](const std::string& l) { lines.push_back(l.substr(l.find(": ") + 2)); });
        Application::current().init(WindowConfig{}, true);
        screen = std::make_shared<LoadingState>(target);
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return screen; }, 1, 60, 60, true, false);
    }
    void TearDown() override {
        // The game goes first, while the sink its traces may reach is still valid. The sink
        // captures this fixture, so it must be removed before the fixture dies.
        game.reset();
        setTraceSink(nullptr);
        PlayState::SONG = nullptr;
        PlayerSettings::reset();
        ClientPrefs::lowQuality = false;
    }
    void frames(int n) { game->step(1.0 / 60, n); }
};

TEST_F(LoadingScreen, WithEverythingLoadedItWaitsOnlyForItsIntro) {
    frames(1);
    ASSERT_TRUE(screen->callbacks);
    EXPECT_EQ(screen->callbacks->getUnfired(), std::vector<std::string>{"0:introComplete"});
    EXPECT_EQ(lines, (std::vector<std::string>{"true", "true"})); // shared, tutorial
    EXPECT_FALSE(screen->subState);                               // no fade-in of its own
    // 89 frames so far are 1.483 s, just short of the 1.5 s intro; the next two make 91 frames, or
    // 1.517 s.
    frames(88);
    EXPECT_FALSE(screen->subState);
    frames(2); // 1.5 s: the intro job fires and the screen fades out toward its target
    EXPECT_TRUE(std::dynamic_pointer_cast<CustomFadeTransition>(screen->subState));
    frames(45);
    EXPECT_EQ(FlxG::state, target);
    EXPECT_FALSE(screen->callbacks);
}

TEST_F(LoadingScreen, SongAudioThatCannotLoadDoesNotHoldTheScreenUp) {
    // Set before the first frame so that the song's jobs are registered. Neither file exists, yet
    // both jobs count as fired, leaving just the intro, which holds key 0.
    PlayState::SONG = Dynamic::record({{"song", "Missing"}, {"needsVoices", true}});
    frames(1);
    EXPECT_EQ(screen->callbacks->getFired(),
              (std::vector<std::string>{"1:song:songs:assets/songs/missing/Inst.ogg",
                                        "2:song:songs:assets/songs/missing/Voices.ogg"}));
    EXPECT_EQ(screen->callbacks->numRemaining, 1);
    // 1.5 s for the intro, then 0.75 s for the fade.
    frames(90 + 45);
    EXPECT_EQ(FlxG::state, target);
}

TEST_F(LoadingScreen, LibraryChecks) {
    frames(1);
    // The first frame has traced two lines already; dropping them makes the empty check cover the
    // next call alone.
    lines.clear();
    ClientPrefs::lowQuality = true;
    screen->checkLibrary("shared", true);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(screen->callbacks->length, 1);
    try {
        screen->checkLibrary("week9");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Missing library: week9");
    }
}

TEST_F(LoadingScreen, ThePictureEasesToItsWidthAndAcceptBumpsIt) {
    frames(1);
    // Made to the screen's height (16 x 8 at 90 times), it then closes 10 % of the gap to 0.88 of the width
    // each frame: 1126.4 + 0.9 x (1440 - 1126.4), cut to an Int.
    EXPECT_EQ(screen->tembray->width, 1408);
    // The gap of 313.6 shrinks by a tenth each frame: after 61 frames about half a pixel is left,
    // and the tolerance also covers the cut to an Int.
    frames(60);
    EXPECT_NEAR(screen->tembray->width, 1126, 2);
    // The one job is still pending: the bar has shrunk toward nothing.
    EXPECT_EQ(screen->targetShit, 0);
    EXPECT_LT(screen->loadBar->scale.x, 0.01);

    double before = screen->tembray->width;
    PlatformEvent down;
    down.type = PlatformEvent::Type::KeyDown;
    down.key = FlxKey::ENTER;
    game->injectEvent(down);
    frames(1);
    EXPECT_NEAR(screen->tembray->width, before + 60, 1);
    // No key-up is sent, so ENTER is still down. The width eases from about 1186 to 1126.4 + 0.9 x
    // 59.6 = 1180, which shows that a held key bumps once.
    frames(1);
    EXPECT_LT(screen->tembray->width, before + 60);
}

} // namespace
