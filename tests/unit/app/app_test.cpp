/*
 * Checks the app layer at two levels. The fixture tests step an FlxGame by hand, one frame at a
 * time, with screens and overlays that append their lifecycle calls to one shared event list;
 * comparing that list after each frame pins down the order of switches, overlays and teardown. The
 * MainFit tests call Main directly for the zoom arithmetic and the counter. The last two tests
 * start real executables through ChildProcess, because they are about exit statuses and what
 * reaches stderr.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/ClientPrefs.h"
#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/reflect/Builder.h"
#include "support/ChildProcess.h"

namespace {

// Shared by the screens, overlays and hooks of a test, so their calls land in one sequence. Tests
// clear it between frames so that each comparison covers one phase.
std::vector<std::string> events;

// A screen that logs its calls under its name. `onUpdate` runs after the log entry and before the
// base update, so a request made in it falls in the middle of the screen's own tick.
class RecState : public FlxState {
public:
    explicit RecState(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(RecState&)> onUpdate;
    void create() override { events.push_back(name + ".create"); }
    void update(double dt) override {
        events.push_back(name + ".update");
        if (onUpdate) onUpdate(*this);
        FlxState::update(dt);
    }
    void destroy() override {
        // Asked before the base destroy runs, so a repeated destroy adds no second entry.
        if (!destroyed()) events.push_back(name + ".destroy");
        FlxState::destroy();
    }
    void closeSubState() override {
        events.push_back(name + ".closeSubState");
        FlxState::closeSubState();
    }
};

// The overlay counterpart of RecState, with the same logging and the same place for `onUpdate`
// within the tick.
class RecSub : public FlxSubState {
public:
    explicit RecSub(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(RecSub&)> onUpdate;
    void create() override { events.push_back(name + ".create"); }
    void update(double dt) override {
        events.push_back(name + ".update");
        if (onUpdate) onUpdate(*this);
        FlxSubState::update(dt);
    }
    void destroy() override {
        if (!destroyed()) events.push_back(name + ".destroy");
        FlxSubState::destroy();
    }
};

struct GameFixture : ::testing::Test {
    std::unique_ptr<FlxGame> game;
    // The factory hands out this same instance, so a test can set its onUpdate or open overlays on
    // it from outside.
    std::shared_ptr<RecState> first;
    void SetUp() override {
        events.clear();
        Application::current().init(WindowConfig{}, true);
        first = std::make_shared<RecState>("A");
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return first; }, 1, 60, 60, true, false);
    }
    void TearDown() override { game.reset(); }
    // One tick of a sixtieth of a second, passed in directly so that no test depends on real time.
    void frame() { game->step(1.0 / 60, 1); }
};

} // namespace

TEST(MainFit, FitsTheGameAreaIntoTheStage) {
    // With zoomIn at -1 the zoom is the smaller of the two ratios and the game area grows to fill
    // the stage. For 1000x720 that is min(1000/1280, 720/720) = 0.78125, and 720 / 0.78125 = 921.6
    // is expected as 922. With zoomIn at 2 the zoom is taken as given and the area stays 1280x720.
    struct Case {
        int w, h;
        double zoomIn;
        double zoom;
        int gw, gh;
    } cases[] = {
        {1280, 720, -1, 1, 1280, 720}, {1920, 1080, -1, 1.5, 1280, 720}, {1000, 720, -1, 0.78125, 1280, 922},
        {1000, 720, 2, 2, 1280, 720},  {640, 720, -1, 0.5, 1280, 1440},
    };
    for (auto& c : cases) {
        auto f = Main::fit(c.w, c.h, 1280, 720, c.zoomIn);
        EXPECT_DOUBLE_EQ(f.zoom, c.zoom) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.gw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.gh) << c.w << "x" << c.h;
    }
}

TEST(MainFit, CounterFollowsTheShowFpsPreference) {
    Application::current().init(WindowConfig{}, true);
    Main::titleFactory = [] { return std::make_shared<FlxState>(); };
    // Set before main() runs, since the counter's visibility is checked straight after it, with no
    // frame in between.
    ClientPrefs::showFPS = false;
    auto m = Main::main();
    ASSERT_TRUE(Main::fpsVar);
    EXPECT_FALSE(Main::fpsVar->visible);
    EXPECT_EQ(Main::fpsVar->x, 10);
    EXPECT_EQ(Main::fpsVar->y, 3);
    EXPECT_EQ(Main::fpsVar->textColor, 0xFFFFFFu);
    EXPECT_EQ(FlxG::width, 1280);
    EXPECT_EQ(FlxG::height, 720);
    // The preference is static and would otherwise carry over into later tests.
    ClientPrefs::showFPS = true;
    m->game.reset();
}

TEST_F(GameFixture, SwitchAppliesAtTheNextFrameAndLastRequestWins) {
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"A.create", "A.update"}));
    events.clear();
    auto b = std::make_shared<RecState>("B");
    auto c = std::make_shared<RecState>("C");
    // Both requests come from one update, so the second has to replace the first while it is still
    // pending.
    first->onUpdate = [&](RecState&) {
        FlxG::switchState(b);
        FlxG::switchState(c);
    };
    frame(); // the requests are made during this update
    EXPECT_EQ(events, (std::vector<std::string>{"A.update"}));
    events.clear();
    frame();
    // B was superseded and never created.
    EXPECT_EQ(events, (std::vector<std::string>{"A.destroy", "C.create", "C.update"}));
    EXPECT_EQ(FlxG::state, c);
    EXPECT_FALSE(b->created());
}

// D is leaving for B, but its destroy asks for C. That request is newer than the one being carried
// out, so C must end up as the current screen.
TEST_F(GameFixture, SwitchRequestedDuringDestroyWins) {
    frame();
    auto b = std::make_shared<RecState>("B");
    auto c = std::make_shared<RecState>("C");
    struct Destroying : RecState {
        using RecState::RecState;
        std::shared_ptr<FlxState> next;
        void destroy() override {
            // Requested once, on the first destroy and ahead of the base call.
            if (!destroyed() && next) FlxG::switchState(next);
            RecState::destroy();
        }
    };
    auto d = std::make_shared<Destroying>("D");
    d->next = c;
    FlxG::switchState(d);
    frame();
    events.clear();
    FlxG::switchState(b);
    frame();
    // A second frame leaves room for C to be put in place a tick after the destroy that asked for
    // it.
    frame();
    EXPECT_EQ(FlxG::state, c);
}

TEST_F(GameFixture, SubStateOrderAndReplacement) {
    frame();
    events.clear();
    auto pause = std::make_shared<RecSub>("P");
    auto fade = std::make_shared<RecSub>("F");
    bool fadeClosed = false;
    fade->closeCallback = [&] { fadeClosed = true; };
    first->onUpdate = [&](RecState& s) {
        s.openSubState(fade);
        // Opens the overlay once only. This has to stay the last statement, because the assignment
        // destroys the lambda that is running.
        s.onUpdate = nullptr;
    };
    frame();
    // Requested during the parent's update: installed, created and updated in the same tick.
    EXPECT_EQ(events, (std::vector<std::string>{"A.update", "F.create", "F.update"}));
    events.clear();
    // The parent is frozen while the overlay is open (persistentUpdate is false).
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"F.update"}));
    events.clear();
    // The pause overlay replaces the fade: no close hook for the replaced one.
    first->openSubState(pause);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"F.destroy", "P.create", "P.update"}));
    // The fade's own closeCallback does run on replacement; what is absent from the events above
    // is the parent's closeSubState.
    EXPECT_TRUE(fadeClosed);
    events.clear();
    // The replaced fade finishing later must not close the pause overlay.
    fade->close();
    frame();
    // The close came from an overlay that is no longer the parent's current one, so it must have
    // no effect on the parent.
    EXPECT_EQ(first->subState, pause);
    EXPECT_EQ(events, (std::vector<std::string>{"P.update"}));
    events.clear();
    // A close requested from the overlay's own update applies next tick, with the parent's hook at once.
    pause->onUpdate = [](RecSub& s) { s.close(); };
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"P.update", "A.closeSubState"}));
    events.clear();
    frame();
    // Still frozen in the tick that removes the overlay; the parent runs again on the next.
    EXPECT_EQ(events, (std::vector<std::string>{"P.destroy"}));
    EXPECT_EQ(first->subState, nullptr);
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"A.update"}));
}

TEST_F(GameFixture, OpeningOverAFrozenParentResetsInput) {
    int resets = 0;
    // The hook captures a local by reference and the list outlives the test, so it has to be
    // removed before the test returns. pop_back relies on this hook still being the last one.
    FrameHooks::get().resetInput.push_back([&] { ++resets; });
    frame();
    // Taken after the first frame, so that resets caused by starting the game don't count.
    int before = resets;
    first->openSubState(std::make_shared<RecSub>("P"));
    frame();
    EXPECT_EQ(resets, before + 1);
    // With persistentUpdate set the parent keeps running under the overlay, so opening Q must add
    // no reset.
    first->persistentUpdate = true;
    first->openSubState(std::make_shared<RecSub>("Q"));
    frame();
    EXPECT_EQ(resets, before + 1);
    FrameHooks::get().resetInput.pop_back();
}

TEST_F(GameFixture, ManagersAreClearedBeforeTheOldScreenIsDestroyed) {
    frame();
    events.clear();
    FrameHooks::get().clearManagers.push_back([] { events.push_back("clear"); });
    FlxG::switchState(std::make_shared<RecState>("B"));
    frame();
    // Removed before the assertions, because a failing ASSERT_GE returns from the test at once. It
    // also guards the two index reads below it.
    FrameHooks::get().clearManagers.pop_back();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "clear");
    EXPECT_EQ(events[1], "A.destroy");
}

// The rates are held between 1 and 1000: 0 becomes 1 and 5000 becomes 1000. Both go back to 60
// afterwards because they are shared by the whole process.
TEST_F(GameFixture, RatesAreClampedAndResetStateMakesAFreshInstance) {
    FlxG::setUpdateFramerate(0);
    EXPECT_EQ(FlxG::updateFramerate(), 1);
    FlxG::setDrawFramerate(5000);
    EXPECT_EQ(FlxG::drawFramerate(), 1000);
    FlxG::setUpdateFramerate(60);
    FlxG::setDrawFramerate(60);
    // The default constructor and the reflection entry allow a new instance to be built from the
    // class alone.
    struct Fresh : RecState {
        Fresh() : RecState("R") {}
    };
    REFLECT_CLASS(Fresh, "app_test.Fresh", FlxState);
    FlxG::switchState(std::make_shared<Fresh>());
    frame();
    // Holding the old screen keeps its memory in use, so the new one can't get the same address
    // and pass for it in the comparison.
    auto old = FlxG::state;
    FlxG::resetState();
    frame();
    EXPECT_NE(FlxG::state, old);
    EXPECT_TRUE(std::dynamic_pointer_cast<Fresh>(FlxG::state));
}

// The game's own process with a first screen that throws from its update and again from its destroy: the
// first error is on stderr as a line of its own (reported before the teardown ran), the second is traced
// (traces are on stderr too) after it, stdout holds neither, the status is 255.
TEST(FatalError, TheFirstErrorIsReportedBeforeTeardownAndTheStatusIs255) {
    // `thrown` is the argument that tells the helper what to throw, and `message` is the line
    // expected on stderr for it.
    struct Case {
        const char* thrown;
        const char* message;
    } cases[] = {
        {"exception", "the screen broke on purpose"},
        {"string", "a string broke the screen"},
        {"other", "null"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.thrown);
        // Leak detection is off because a leak report at exit would add text to stderr and could
        // change the status.
        ChildProcess game(
            {std::string(MORRIK_BINARY_DIR) + "/tests/helpers/throwing_game", c.thrown},
            {{"MORRIK_NO_DIALOG", "1"}, {"MORRIK_HEADLESS", "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.wait());
        // A child killed by a signal gives -1 here, so a crash can't be taken for the expected
        // status.
        EXPECT_EQ(game.exitStatus(), 255) << game.err();
        // The report is the message alone; a trace line would carry its file and line before it.
        std::string err = "\n" + game.err();
        // The newlines on both sides demand a line holding nothing else; the one put in front of
        // the output lets its very first line match too.
        size_t reported = err.find("\n" + std::string(c.message) + "\n");
        ASSERT_NE(reported, std::string::npos) << err;
        // If the text is missing this is npos, which passes the next check but fails the later one
        // that wants it before `traced`.
        size_t destroyRan = err.find("destroy ran");
        EXPECT_LT(reported, destroyRan) << err;
        size_t traced =
            err.find(": error while the game was torn down after the error above: the destroy broke too");
        ASSERT_NE(traced, std::string::npos) << err;
        EXPECT_LT(destroyRan, traced) << err;
        EXPECT_EQ(game.out().find("the destroy broke too"), std::string::npos) << game.out();
        // The "other" case is left out because its message, "null", is too common a word to prove
        // that the error leaked.
        if (std::string(c.thrown) != "other") {
            EXPECT_EQ(game.out().find(c.message), std::string::npos) << "the error belongs on stderr";
        }
    }
}

// No display and no MORRIK_HEADLESS: the game says so on stderr and ends with status 1 rather than running
// unseen.
TEST(NoDisplay, TheGameSaysSoAndEndsWithStatus1) {
    // The entries without a value remove variables, so the result is the same when the tests
    // themselves run on a desktop or with MORRIK_HEADLESS set.
    ChildProcess game({std::string(MORRIK_GAME_DIR) + "/MorrikEngine"}, {{"DISPLAY", std::nullopt},
                                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                                         {"MORRIK_HEADLESS", std::nullopt},
                                                                         {"MORRIK_NO_DIALOG", "1"},
                                                                         {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.wait());
    EXPECT_EQ(game.exitStatus(), 1);
    // Two fragments are looked for instead of the full text: the reason, and the setting that
    // allows a run without a display.
    EXPECT_NE(game.err().find("needs a display"), std::string::npos) << game.err();
    EXPECT_NE(game.err().find("MORRIK_HEADLESS=1"), std::string::npos) << game.err();
}
