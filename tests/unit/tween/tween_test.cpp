/*
 * Checks tweens that move fields, colours or plain numbers over time. A tween reaches a field in
 * one of three ways: a member pointer, a name looked up through the replaceable propertyAccess, or
 * a getter and setter pair. Most tests step the shared globalManager in sixtieths of a second, so
 * that 1 s is 60 frames, and compare values and callback counts at known frames. Manager and
 * access functions are shared between tests, which is why the fixture resets both. The last test
 * instead drives a whole game object to check the order of timers, tweens and screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/display/FlxBasic.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"

namespace {

constexpr double FRAME = 1.0 / 60;

struct Point : Object {
    double x = 1, y = 1;
};

// A stand-in for a sprite: plain fields, as the display classes have them.
struct Thing : FlxBasic {
    double x = 0, y = 0, alpha = 1;
    uint32_t color = 0xFFFFFFFF;
    std::string label = "thing";
    std::shared_ptr<Point> scale = std::make_shared<Point>();
};

// Field access by name for Thing and Point, shaped like the reflection module's.
Dynamic fakeGet(const Dynamic& target, std::string_view name) {
    if (auto t = target.as<Thing>()) {
        if (name == "x") return t->x;
        if (name == "y") return t->y;
        if (name == "alpha") return t->alpha;
        if (name == "label") return t->label;
        // Readable but not writable: a tween on it can be created, and the failure comes when it
        // first writes.
        if (name == "fragile") return 1.0;
        if (name == "scale") return Dynamic(ObjectPtr(t->scale));
    }
    if (auto p = target.as<Point>()) {
        if (name == "x") return p->x;
        if (name == "y") return p->y;
    }
    return Dynamic();
}

bool fakeSet(const Dynamic& target, std::string_view name, const Dynamic& v) {
    if (auto t = target.as<Thing>()) {
        // The comma assigns first and then returns true, meaning the field was found and written.
        if (name == "x") return t->x = v.asFloat(), true;
        if (name == "y") return t->y = v.asFloat(), true;
        if (name == "alpha") return t->alpha = v.asFloat(), true;
        if (name == "fragile") throw std::runtime_error("setter failed");
    }
    if (auto p = target.as<Point>()) {
        if (name == "x") return p->x = v.asFloat(), true;
        if (name == "y") return p->y = v.asFloat(), true;
    }
    return false;
}

struct TweenTest : ::testing::Test {
    TweenPropertyAccess saved;
    void SetUp() override {
        saved = FlxTween::propertyAccess();
        FlxTween::propertyAccess() = {fakeGet, fakeSet};
        FlxTween::globalManager.clear();
    }
    void TearDown() override {
        // Tweens go before the access functions, so none made with the fakes is around once the
        // saved ones return.
        FlxTween::globalManager.clear();
        FlxTween::propertyAccess() = saved;
    }
    static void frames(int n, double dt = FRAME) {
        for (int i = 0; i < n; ++i)
            FlxTween::globalManager.update(dt);
    }
};

} // namespace

TEST_F(TweenTest, LinearTweenIsHalfwayAtHalfTimeAndCompletesOnceOnTheExactEnd) {
    auto t = std::make_shared<Thing>();
    int completions = 0, updates = 0;
    // 0.7 s is 42 frames, so frame 21 is the middle and frame 42 the end.
    auto tw = FlxTween::tween(t, {{&Thing::y, 100.0}}, 0.7,
                              {.onUpdate = [&](FlxTween&) { ++updates; },
                               .onComplete =
                                   [&](FlxTween& self) {
                                       ++completions;
                                       EXPECT_TRUE(self.finished);
                                       // Exact equality, not a near match: the end value is in
                                       // place before the completion runs.
                                       EXPECT_EQ(t->y, 100.0);
                                   }});
    frames(21);
    EXPECT_NEAR(t->y, 50, 1e-9);
    EXPECT_NEAR(tw->percent(), 0.5, 1e-9);
    frames(21);
    EXPECT_EQ(t->y, 100.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 42);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 42);
}

TEST_F(TweenTest, TheGamesEasesShapeTheValueAndStillLandOnTheEnd) {
    for (EaseFunction ease :
         {FlxEase::linear, FlxEase::quadInOut, FlxEase::quadOut, FlxEase::cubeInOut, FlxEase::circOut,
          FlxEase::quartInOut, FlxEase::elasticInOut, FlxEase::backOut}) {
        auto t = std::make_shared<Thing>();
        t->x = 20;
        FlxTween::tween(t, {{&Thing::x, 120.0}}, 1.0, {.ease = ease});
        frames(15); // a quarter of the way
        // The expectation is the range scaled by the same ease at 0.25. The end is compared
        // exactly, because a curve that overshoots or rounds must still finish on 120.
        EXPECT_NEAR(t->x, 20 + 100 * ease(0.25), 1e-9);
        frames(45);
        EXPECT_EQ(t->x, 120.0);
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    auto t = std::make_shared<Thing>();
    FlxTween::tween(t, {{&Thing::x, 100.0}}, 1.0, {.startDelay = 0.5});
    frames(15);
    EXPECT_EQ(t->x, 0); // untouched during the delay
    t->x = 40;          // changed while the tween waits
    // 15 frames finish the delay and 30 are half of the run: 40 + (100 - 40) / 2 = 70.
    frames(15 + 30);
    EXPECT_NEAR(t->x, 70, 1e-9); // halfway from 40, not from 0
}

TEST_F(TweenTest, TweenChainedFromACompletionEndsAtTheSumOfItsTimes) {
    auto t = std::make_shared<Thing>();
    int frame = 0, secondDoneAt = 0, secondDone = 0;
    FlxTween::tween(t, {{&Thing::alpha, 0.0}}, 0.5, {.onComplete = [&](FlxTween&) {
                        FlxTween::tween(t, {{&Thing::y, 10.0}}, 0.5,
                                        {.startDelay = 2.5, .onComplete = [&](FlxTween&) {
                                             ++secondDone;
                                             secondDoneAt = frame;
                                         }});
                    }});
    for (frame = 1; frame <= 300; ++frame)
        frames(1);
    EXPECT_EQ(secondDone, 1);
    // 30 frames for the first tween, 150 of delay and 30 for the second. A chained tween that also
    // moved on the frame it was made in would be done at 209.
    EXPECT_EQ(secondDoneAt, 210); // 3.5 s
}

TEST_F(TweenTest, DurationZeroOrLessNeverRunsNorCompletes) {
    for (double d : {0.0, -1.0}) {
        auto t = std::make_shared<Thing>();
        int calls = 0;
        auto tw = FlxTween::tween(
            t, {{&Thing::x, 100.0}}, d,
            {.onUpdate = [&](FlxTween&) { ++calls; }, .onComplete = [&](FlxTween&) { ++calls; }});
        frames(600);
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(tw->finished);
        EXPECT_EQ(FlxTween::globalManager.size(), 1u); // a script's tag stays in use
        // This tween stays in the manager for good, and would make the size 2 in the second round.
        FlxTween::globalManager.clear();
    }
}

TEST_F(TweenTest, CancelStopsWithoutCompletionFromOutsideAndFromItsOwnUpdate) {
    auto t = std::make_shared<Thing>();
    int done = 0;
    auto a = FlxTween::tween(t, {{&Thing::x, 100.0}}, 1.0, {.onComplete = [&](FlxTween&) { ++done; }});
    // The cancel comes from inside onUpdate, while the manager is going through its tweens. The
    // value of that frame has been written by then, hence 100 / 60.
    auto b = FlxTween::tween(
        t, {{&Thing::y, 100.0}}, 1.0,
        {.onUpdate = [&](FlxTween& self) { self.cancel(); }, .onComplete = [&](FlxTween&) { ++done; }});
    frames(30);
    a->cancel();
    double x = t->x;
    frames(60);
    EXPECT_EQ(t->x, x);
    EXPECT_NEAR(t->y, 100.0 / 60, 1e-9); // one update, then it cancelled itself
    EXPECT_EQ(done, 0);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}

TEST_F(TweenTest, CompletionsMayCancelDestroyAndAddTweens) {
    auto t = std::make_shared<Thing>();
    std::vector<std::string> log;
    // Empty until assigned below; the completion captures them by reference and first runs after
    // second has been set.
    FlxTweenPtr second, added;
    // Both end on the same frame; the first's completion cancels the second, destroys itself and adds a
    // third.
    auto first = FlxTween::tween(t, {{&Thing::x, 1.0}}, 0.5, {.onComplete = [&](FlxTween& self) {
                                     log.push_back("first");
                                     second->cancel();
                                     // Both calls act on a tween that has finished and whose
                                     // callback is still on the stack; the rest of the callback
                                     // must still run.
                                     self.cancel();
                                     self.destroy();
                                     added = FlxTween::tween(
                                         t, {{&Thing::alpha, 0.0}}, 0.5,
                                         {.onComplete = [&](FlxTween&) { log.push_back("added"); }});
                                 }});
    second = FlxTween::tween(t, {{&Thing::y, 1.0}}, 0.5,
                             {.onComplete = [&](FlxTween&) { log.push_back("second"); }});
    frames(30);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(t->alpha, 1.0); // the added tween moves from the next frame on
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(t->alpha, 0.0);
}

// Many tweens leaving and one restarted after it left: the others keep their order and their time, the
// restarted one moves once a frame from its new start, and the count follows.
TEST_F(TweenTest, TweensThatLeaveKeepTheOthersInOrderAndARestartedOneMovesOnceAFrame) {
    std::vector<std::shared_ptr<Thing>> things;
    std::vector<FlxTweenPtr> tweens;
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) {
        things.push_back(std::make_shared<Thing>());
        tweens.push_back(FlxTween::tween(things.back(), {{&Thing::x, 60.0}}, 1.0,
                                         {.onUpdate = [&order, i](FlxTween&) { order.push_back(i); }}));
    }
    frames(1);
    for (int i = 0; i < 100; i += 2)
        tweens[static_cast<size_t>(i)]->cancel();
    EXPECT_EQ(FlxTween::globalManager.size(), 50u);
    // Restarting a cancelled tween puts it back into the manager, at the end, and reads a new
    // start value: x stands at 1 after the first frame.
    tweens[10]->start();
    EXPECT_EQ(FlxTween::globalManager.size(), 51u);
    order.clear();
    frames(10);
    std::vector<int> want;
    for (int f = 0; f < 10; ++f) {
        for (int i = 1; i < 100; i += 2)
            want.push_back(i);
        want.push_back(10); // added last
    }
    EXPECT_EQ(order, want);
    // An untouched tween has had 1 + 10 frames at one unit each. The restarted one covers the 59
    // units left in 60 frames, 10 of which give 9.83. A cancelled one stays at 1.
    EXPECT_NEAR(things[11]->x, 11.0, 1e-9);
    EXPECT_NEAR(things[10]->x, 1.0 + 10 * 59.0 / 60, 1e-9); // from where it stood, 10 frames of 60
    EXPECT_NEAR(things[12]->x, 1.0, 1e-9);
    // The odd tweens need 49 more frames and the restarted one 50, so 60 empties the manager.
    frames(60);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}

TEST_F(TweenTest, AFreedTargetEndsItsTweenSilentlyAndADestroyedOneIsNoLongerWritten) {
    int calls = 0;
    auto freed = std::make_shared<Thing>();
    // One tween by member pointer and one by name, because neither may keep its target alive.
    FlxTween::tween(freed, {{&Thing::x, 100.0}}, 1.0, {.onComplete = [&](FlxTween&) { ++calls; }});
    FlxTween::tween(ObjectPtr(freed), {{"y", 100.0}}, 1.0, {.onComplete = [&](FlxTween&) { ++calls; }});
    frames(10);
    freed.reset();
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);

    auto destroyed = std::make_shared<Thing>();
    FlxTween::tween(destroyed, {{&Thing::x, 100.0}}, 1.0, {.onComplete = [&](FlxTween&) { ++calls; }});
    frames(30);
    // The object still exists through this pointer, so it is the destroy that stops the writes: x
    // stays at 50 while the tween counts on to frame 60.
    destroyed->destroy();
    double x = destroyed->x;
    frames(30);
    EXPECT_EQ(destroyed->x, x);
    EXPECT_EQ(calls, 1); // its time still runs out
}

TEST_F(TweenTest, FieldsByNameIncludingDottedOnes) {
    auto t = std::make_shared<Thing>();
    // quadOut at half time is 1 - 0.5 * 0.5 = 0.75, so y is 75, alpha 0.25 and scale.x, starting
    // at 1, 1.75. The dotted name goes through the Point that scale holds.
    FlxTween::tween(t, {{"y", 100.0}, {"alpha", 0.0}, {"scale.x", 2.0}}, 1.0, {.ease = FlxEase::quadOut});
    frames(30);
    EXPECT_NEAR(t->y, 75, 1e-9);
    EXPECT_NEAR(t->alpha, 0.25, 1e-9);
    EXPECT_NEAR(t->scale->x, 1.75, 1e-9);
    frames(30);
    EXPECT_EQ(t->y, 100.0);
    EXPECT_EQ(t->alpha, 0.0);
    EXPECT_EQ(t->scale->x, 2.0);
}

TEST_F(TweenTest, AMissingOrNonNumericFieldFailsAtCreationAndStoresNothing) {
    auto t = std::make_shared<Thing>();
    // In turn: no such field, text, an object, a missing field of an existing object, and a field
    // of a missing one. The valid x comes first in the list, so this also shows that a tween is
    // not stored half built.
    for (const char* field : {"nothing", "label", "scale", "scale.z", "nothing.x"}) {
        EXPECT_THROW(FlxTween::tween(t, {{"x", 5.0}, {field, 1.0}}, 1.0), std::invalid_argument) << field;
    }
    EXPECT_THROW(FlxTween::tween(ObjectPtr(), {{"x", 1.0}}, 1.0), std::invalid_argument);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    frames(60);
    EXPECT_EQ(t->x, 0);

    // A setter that fails later is dropped from the tween; nothing escapes the manager.
    FlxTween::tween(t, {{"fragile", 0.0}, {"x", 10.0}}, 1.0);
    EXPECT_NO_THROW(frames(60));
    EXPECT_EQ(t->x, 10.0);

    // With both functions empty a field name cannot be resolved, which is reported like a missing
    // field.
    FlxTween::propertyAccess() = {};
    EXPECT_THROW(FlxTween::tween(t, {{"x", 1.0}}, 1.0), std::invalid_argument);
}

// The default access is the reflection registry: setters convert, so an Int field steps through whole
// numbers.
TEST_F(TweenTest, FieldsByNameGoThroughTheReflectionRegistry) {
    // SetUp has just put the fakes in, so the access saved there has to be brought back for this
    // test.
    FlxTween::propertyAccess() = saved;
    auto basic = std::make_shared<FlxBasic>();
    basic->ID = 0;
    FlxTween::tween(basic, {{"ID", 10.0}}, 1.0);
    frames(33);
    EXPECT_EQ(basic->ID, 5); // 5.5, cut
    frames(27);
    EXPECT_EQ(basic->ID, 10);
    // visible is a bool, which is refused as non-numeric just as a missing field is.
    EXPECT_THROW(FlxTween::tween(basic, {{"visible", 0.0}}, 1.0), std::invalid_argument);
    EXPECT_THROW(FlxTween::tween(basic, {{"nothing", 0.0}}, 1.0), std::invalid_argument);
}

TEST_F(TweenTest, ColourTweenSetsColourAndAlphaOnSpritesOnly) {
    auto t = std::make_shared<Thing>();
    int done = 0;
    auto tw = FlxTween::color(t, 1.0, 0x00FF0000, 0xFF0000FF, {.onComplete = [&](FlxTween&) { ++done; }});
    frames(15);
    // Channels are alpha, red, green and blue from the top byte. Alpha from 0 to 255 gives 63.75,
    // so 64 or 0x40; red from 255 to 0 gives 191.25, so 0xBF; blue runs like alpha.
    EXPECT_EQ(tw->color, 0x40BF0040u); // every channel a quarter of the way, rounded
    EXPECT_EQ(t->color, 0x40BF0040u);
    EXPECT_NEAR(t->alpha, 64 / 255.0, 1e-12);
    frames(45);
    EXPECT_EQ(t->color, 0xFF0000FFu);
    EXPECT_EQ(t->alpha, 1.0);

    // Setters, where a sprite has them, are preferred (they clamp and reach group members).
    struct Tinted : FlxBasic {
        // Has public fields as well as setters, so the count shows which way the tween took.
        uint32_t color = 0;
        double alpha = 0;
        int sets = 0;
        void setColor(uint32_t c) { color = c, ++sets; }
        void setAlpha(double a) { alpha = a, ++sets; }
    };
    auto tinted = std::make_shared<Tinted>();
    // 30 frames with one call to each setter make 60. The end alpha 0x80 is 128 of 255.
    FlxTween::color(tinted, 0.5, 0xFF000000, 0x80FFFFFF);
    frames(30);
    EXPECT_EQ(tinted->color, 0x80FFFFFFu);
    EXPECT_NEAR(tinted->alpha, 128 / 255.0, 1e-12);
    EXPECT_EQ(tinted->sets, 60);

    // Something without colour, or nothing at all: time runs, nothing changes.
    auto point = std::make_shared<Point>();
    // A null target is accepted here, where a tween of named fields throws. done reaches 3
    // together with the completion of the first colour tween.
    FlxTween::color(point, 0.5, 0, 0xFFFFFFFF, {.onComplete = [&](FlxTween&) { ++done; }});
    FlxTween::color(nullptr, 0.5, 0, 0xFFFFFFFF, {.onComplete = [&](FlxTween&) { ++done; }});
    frames(30);
    EXPECT_EQ(point->x, 1);
    EXPECT_EQ(done, 3);
}

TEST_F(TweenTest, NumberTweenFeedsItsValue) {
    std::vector<double> seen;
    // 0.05 s is 3 frames, and the fourth must add no value. The first value is already one step
    // on, 1 - 1 / 3, as the start itself is not reported.
    auto tw = FlxTween::num(1, 0, 0.05, {}, [&](double v) { seen.push_back(v); });
    frames(4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1 - 1.0 / 3, 1e-9);
    EXPECT_EQ(seen.back(), 0.0);
    EXPECT_EQ(tw->value, 0.0);
}

TEST_F(TweenTest, InactiveTweensHoldTheirTimeAndPersistentOnesRunAgain) {
    auto t = std::make_shared<Thing>();
    auto tw = FlxTween::tween(t, {{&Thing::x, 60.0}}, 1.0, {.type = FlxTweenType::PERSIST});
    frames(30);
    tw->active = false;
    // The idle frames are twice the duration, so time leaking through would show as 60 instead of
    // 30.
    frames(120);
    EXPECT_NEAR(t->x, 30, 1e-9);
    tw->active = true;
    frames(30);
    EXPECT_EQ(t->x, 60.0);
    EXPECT_TRUE(tw->finished);
    // A finished PERSIST tween stays in the manager, which lets start run it again below.
    EXPECT_EQ(FlxTween::globalManager.size(), 1u);

    t->x = 0;
    tw->start();
    frames(15);
    EXPECT_NEAR(t->x, 15, 1e-9);
}

TEST_F(TweenTest, ClosuresWriteThroughSetters) {
    // Derives from nothing, so closures also serve targets outside the object classes.
    struct Zoomable {
        double zoom = 1;
        int sets = 0;
        void setZoom(double z) { zoom = z, ++sets; }
    };
    auto cam = std::make_shared<Zoomable>();
    FlxTween::tween(
        cam, {{[](Zoomable& c) { return c.zoom; }, [](Zoomable& c, double v) { c.setZoom(v); }, 1.5}}, 0.5);
    frames(30);
    EXPECT_EQ(cam->zoom, 1.5);
    EXPECT_EQ(cam->sets, 30);
}

namespace {
class Screen : public FlxState {
public:
    // Must be set before the first update, which writes through it without a check.
    std::vector<std::string>* log = nullptr;
    void update(double dt) override {
        log->push_back("screen");
        FlxState::update(dt);
    }
};
} // namespace

// The game object runs timers, then tweens, then the screen; a switch drops everything pending.
TEST_F(TweenTest, TheFrameRunsTimersThenTweensAndASwitchClearsBoth) {
    Application::current().init(WindowConfig{}, true);
    std::vector<std::string> log;
    auto first = std::make_shared<Screen>();
    first->log = &log;
    FlxGame game(
        1280, 720, [&] { return first; }, 1, 60, 60, true, false);
    game.step(FRAME);
    // What the opening step logged is dropped, so the comparison below covers one step.
    log.clear();

    auto t = std::make_shared<Thing>();
    FlxTween::tween(t, {{&Thing::x, 1.0}}, 10.0,
                    {.onUpdate = [&](FlxTween&) { log.push_back("tween"); },
                     .onComplete = [&](FlxTween&) { log.push_back("tween done"); }});
    // Time 0 with endless loops fires once a frame. The test keeps no pointer, so the manager has
    // to hold the timer.
    std::make_shared<FlxTimer>()->start(
        0, [&](FlxTimer&) { log.push_back("timer"); }, 0);
    game.step(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "tween", "screen"}));

    log.clear();
    auto next = std::make_shared<Screen>();
    next->log = &log;
    FlxG::switchState(next);
    // Three frames of the new screen alone. No "tween done" in the log shows that the pending
    // tween was dropped and not completed.
    game.step(FRAME, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"screen", "screen", "screen"}));
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}
