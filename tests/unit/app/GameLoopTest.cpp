// The real loop (FlxGame::run) on simulated time: pacing in both step modes, the catch-up and the elapsed
// cap, focus, a resized window and the end of the run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/render/Renderer.h"

namespace {

using Clock = FlxGame::Clock;
using std::chrono::duration;
using std::chrono::milliseconds;

struct RecordingRenderer : NullRenderer {
    std::vector<std::pair<int, int>> windowSizes;
    void beginFrame(int w, int h, int gw, int gh) override {
        windowSizes.push_back({w, h});
        NullRenderer::beginFrame(w, h, gw, gh);
    }
};

// A window whose events and size the test sets.
class FakeWindow : public IVideo {
public:
    int w = 1280, h = 720;
    std::vector<PlatformEvent> queued;
    RecordingRenderer recorder;
    int width() const override { return w; }
    int height() const override { return h; }
    void pollEvents(std::vector<PlatformEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    void present() override {}
    IRenderer& renderer() override { return recorder; }
    std::string title() const override { return "fake"; }
};

struct Update {
    double at;      // simulated seconds since the run began
    double elapsed; // what the screen was given
    long drawn;     // frames drawn before this update
};

class LoopScreen : public FlxState {
public:
    std::function<void(int index)> onUpdate;
    std::vector<Update>* log = nullptr;
    double* clockSeconds = nullptr;
    const NullRenderer* renderer = nullptr;
    int focusLost = 0, focusGained = 0;
    void update(double elapsed) override {
        log->push_back({*clockSeconds, elapsed, renderer->framesDrawn});
        if (onUpdate) onUpdate(static_cast<int>(log->size()) - 1);
        FlxState::update(elapsed);
    }
    void onFocus() override { ++focusGained; }
    void onFocusLost() override { ++focusLost; }
};

struct GameLoop : ::testing::Test {
    Clock::time_point begin = Clock::time_point() + std::chrono::hours(1);
    Clock::time_point t = begin;
    double seconds = 0;
    std::vector<Update> updates;
    FakeWindow* window = nullptr;
    std::shared_ptr<LoopScreen> screen = std::make_shared<LoopScreen>();
    std::unique_ptr<FlxGame> game;

    void SetUp() override {
        auto& app = Application::current();
        app.init(WindowConfig{}, true);
        auto w = std::make_unique<FakeWindow>();
        window = w.get();
        app.setVideo(std::move(w));
        screen->log = &updates;
        screen->clockSeconds = &seconds;
        screen->renderer = &window->recorder;
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return screen; }, 1, 60, 60, true, false);
        game->now = [this] { return t; };
        game->sleep = [this](Clock::duration d) { advance(d); };
    }
    void TearDown() override {
        game.reset();
        FlxG::fixedTimestep = true;
        FlxG::maxElapsed = 0.1;
        Application::current().init(WindowConfig{}, true);
    }
    void advance(Clock::duration d) {
        t += d;
        seconds = duration<double>(t - begin).count();
    }
    void stall(double s) { advance(std::chrono::duration_cast<Clock::duration>(duration<double>(s))); }
    // Runs the real loop until `until` simulated seconds have passed.
    int runFor(double until) {
        auto user = screen->onUpdate;
        screen->onUpdate = [this, user, until](int i) {
            if (user) user(i);
            if (seconds >= until) game->requestQuit();
        };
        return game->run();
    }
    void event(PlatformEvent::Type type, int x = 0, int y = 0) {
        PlatformEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        window->queued.push_back(e);
    }
    int updatesBetween(double from, double to) const {
        int n = 0;
        for (auto& u : updates)
            if (u.at > from && u.at <= to) ++n;
        return n;
    }
};

constexpr double P = 1.0 / 60;

TEST_F(GameLoop, FixedStepRunsEveryUpdateAtItsDeadlineWithTheSameStep) {
    runFor(1.0);
    EXPECT_EQ(updates.size(), 60u);
    for (auto& u : updates)
        EXPECT_DOUBLE_EQ(u.elapsed, P) << "at " << u.at;
    EXPECT_EQ(window->recorder.framesDrawn, 60);
}

// A stall is caught up by at most three back-to-back updates of the fixed step; the rest of the backlog is
// dropped and the pace resumes.
TEST_F(GameLoop, FixedStepCatchesUpAtMostThreeFramesAfterAStall) {
    screen->onUpdate = [this](int i) {
        if (i == 9) stall(0.505);
    };
    runFor(1.5);
    ASSERT_GT(updates.size(), 14u);
    double after = updates[9].at + 0.505;
    int backToBack = 0;
    for (auto& u : updates)
        if (u.at == after) ++backToBack;
    EXPECT_EQ(backToBack, 3);
    for (int i = 10; i < 13; ++i)
        EXPECT_DOUBLE_EQ(updates[i].elapsed, P);
    EXPECT_GT(updates[13].at, after);
    EXPECT_LE(updates[13].at, after + P);
    // The stalled frame was drawn when it ended; the catch-up adds no draws before the next draw deadline.
    EXPECT_EQ(updates[13].drawn - updates[10].drawn, 0);
    EXPECT_EQ(updates[14].drawn - updates[13].drawn, 1);
    // 1.5 s at 60 a second, less the stall's backlog beyond the three caught up.
    EXPECT_NEAR(double(updates.size()), 60 + 3, 1);
}

// A measured step spans the stall in one update (up to the cap), and the next one is a whole period later:
// no catch-up updates with next to no time in them.
TEST_F(GameLoop, VariableStepMeasuresTheFrameCapsItAndRunsNoCatchUp) {
    FlxG::fixedTimestep = false;
    struct Stall {
        int at;
        double seconds;
        double elapsed; // of the update after it
    } stalls[] = {{10, 0.05, 0.05}, {20, 0.5, 0.1}, {30, 0.25, 0.1}};
    FlxG::maxElapsed = 0.1;
    screen->onUpdate = [&](int i) {
        for (auto& s : stalls)
            if (i == s.at) stall(s.seconds);
    };
    runFor(2.0);
    ASSERT_GT(updates.size(), 40u);
    for (auto& s : stalls) {
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(updates[s.at + 1].elapsed, s.elapsed, 1e-6);
        EXPECT_NEAR(updates[s.at + 2].elapsed, P, 1e-6);
    }
    for (size_t i = 1; i < updates.size(); ++i)
        EXPECT_GT(updates[i].elapsed, 0.9 * P) << "update " << i;
}

TEST_F(GameLoop, AnUnfocusedWindowRunsAtTheFocusLostRate) {
    game->focusLostFramerate = 10;
    screen->onUpdate = [this](int i) {
        if (i == 29) event(PlatformEvent::Type::FocusLost);
        if (i == 39) event(PlatformEvent::Type::FocusGained);
    };
    runFor(2.5);
    EXPECT_EQ(screen->focusLost, 1);
    EXPECT_EQ(screen->focusGained, 1);
    ASSERT_GT(updates.size(), 45u);
    double lost = updates[30].at, back = updates[40].at;
    EXPECT_NEAR(back - lost, 1.0, 0.11) << "ten updates at ten a second";
    for (int i = 31; i <= 40; ++i)
        EXPECT_NEAR(updates[i].elapsed, 0.1, 1e-9);
    EXPECT_NEAR(updatesBetween(back, back + 1), 60, 1);
    EXPECT_EQ(game->hasFocus(), true);
}

// The game area stays as it was; each drawn frame gets the window's size at that time.
TEST_F(GameLoop, AResizedWindowReachesTheNextDrawnFrame) {
    screen->onUpdate = [this](int i) {
        if (i == 4) {
            window->w = 1920;
            window->h = 1080;
            event(PlatformEvent::Type::Resized, 1920, 1080);
        }
    };
    runFor(0.2);
    auto& sizes = window->recorder.windowSizes;
    ASSERT_GT(sizes.size(), 6u);
    EXPECT_EQ(sizes[3], (std::pair{1280, 720}));
    EXPECT_EQ(sizes[4], (std::pair{1920, 1080}));
    EXPECT_EQ(sizes.back(), (std::pair{1920, 1080}));
    EXPECT_EQ(FlxG::width, 1280);
    EXPECT_EQ(FlxG::height, 720);
}

// A closed window ends the run with 0; the exit listeners run once, before anything is torn down.
TEST_F(GameLoop, AClosedWindowEndsTheRunAndExitListenersRunOnceBeforeTeardown) {
    auto heard = std::make_shared<std::vector<int>>();
    auto screenAlive = std::make_shared<bool>(false);
    std::weak_ptr<LoopScreen> watched = screen;
    Application::current().addExitListener([heard, screenAlive, watched](int code) {
        heard->push_back(code);
        auto s = watched.lock();
        *screenAlive = s && !s->destroyed();
    });
    screen->onUpdate = [this](int i) {
        if (i == 5) event(PlatformEvent::Type::Quit);
    };
    EXPECT_EQ(game->run(), 0);
    EXPECT_EQ(updates.size(), 7u) << "the quit is pumped in the next frame, which still runs";
    EXPECT_EQ(*heard, (std::vector<int>{0}));
    EXPECT_TRUE(*screenAlive);
    Application::current().fireExit(0);
    EXPECT_EQ(heard->size(), 1u);
}

} // namespace
