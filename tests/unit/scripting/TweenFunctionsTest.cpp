// Script tweens and timers: targets by path or sprite tag, eases, colours, tags that cancel, and the
// completion calls the script receives.
#include "scripting/LuaSprite.h"
#include "unit/scripting/ScriptFixture.h"

namespace {

// Opens the tween script anew for each test and turns the completion calls it recorded into lines
// that can be compared.
class TweenFunctionsTest : public ScriptFixture {
protected:
    std::shared_ptr<TembraLua> host;
    void SetUp() override {
        // The base comes first: it sets up the screen and sinks that the load relies on.
        ScriptFixture::SetUp();
        host = load("tweens.lua");
        // A fatal failure during setup keeps the test body from running on a host that did not
        // open.
        ASSERT_TRUE(host->isOpen());
    }
    // Fetching the events also empties the script's list, so each call returns only what happened
    // since the last one. A test that skips a fetch sees the older lines in the next.
    std::vector<std::string> log() {
        std::vector<std::string> out;
        Dynamic events = host->call("log", {});
        for (size_t i = 0; i < events.size(); ++i)
            out.push_back(events[i].asString());
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TweenFunctionsTest, ATweenMovesItsFieldToTheEndValueThenCallsBackWithItsTag) {
    screen->boyfriend->x = 100;
    host->call("tween", {"X", "move", "boyfriend", 300, 1, "quadOut"});
    ASSERT_EQ(host->tweens.count("move"), 1u);
    run(0.5);
    // The curve gives 1 - (1 - 0.5)^2 = 0.75 at half time, so x is near 100 + 0.75 * 200 = 250.
    EXPECT_GT(screen->boyfriend->x, 200) << "quadOut is past half way at half time";
    EXPECT_LT(screen->boyfriend->x, 300);
    EXPECT_TRUE(log().empty());
    run(0.6);
    // Compared exactly: the tween must end on its target value although the last frame runs past
    // the duration.
    EXPECT_EQ(screen->boyfriend->x, 300);
    EXPECT_EQ(log(), Lines{"tween move"});
    // A finished tween gives up its tag.
    EXPECT_EQ(host->tweens.count("move"), 0u);

    host->call("tween", {"Y", "up", "boyfriend", -50, 0.5, "linear"});
    // No ease is given, which means linear.
    host->call("tween", {"Alpha", "fade", "boyfriend", 0.25, 0.5});
    host->call("tween", {"Zoom", "zoom", "camGame", 1.5, 0.5, "ELASTICINOUT"});
    run(0.6);
    EXPECT_EQ(screen->boyfriend->y, -50);
    EXPECT_EQ(screen->boyfriend->alpha, 0.25);
    EXPECT_EQ(screen->camGame->zoom, 1.5);
    // All three end in the same frame and report in the order they were started.
    EXPECT_EQ(log(), (Lines{"tween up", "tween fade", "tween zoom"}));
}

TEST_F(TweenFunctionsTest, TargetsArePathsWithoutBlanksOrSpriteTags) {
    auto sprite = std::make_shared<LuaSprite>();
    host->sprites["glow"] = sprite;
    auto decoy = std::make_shared<LuaSprite>();
    // A sprite tag that equals the name of a screen field, to show which of the two is found.
    host->sprites["boyfriend"] = decoy;
    host->call("tween", {"Alpha", "a", "glow", 0, 0.25});
    host->call("tween", {"X", "b", "boyfriend", 40, 0.25});
    // The blanks around the dot are dropped, so this reaches the x of the scale and not that of
    // the sprite.
    host->call("tween", {"X", "c", "boyfriend . scale", 3, 0.25});
    run(0.3);
    EXPECT_EQ(sprite->alpha, 0);
    EXPECT_EQ(screen->boyfriend->x, 40) << "a screen field wins over a sprite tag";
    EXPECT_EQ(decoy->x, 0);
    EXPECT_EQ(screen->boyfriend->scale.x, 3);
    EXPECT_EQ(log(), (Lines{"tween a", "tween b", "tween c"}));
}

TEST_F(TweenFunctionsTest, ATagNamesOneTweenAndTargetsThatLeadNowhereStartNothing) {
    screen->boyfriend->x = 0;
    host->call("tween", {"X", "t", "boyfriend", 100, 1});
    // Another field under the same tag still replaces the first tween, since the tag alone
    // identifies it.
    host->call("tween", {"Y", "t", "boyfriend", 100, 0.5});
    // Longer than the first tween's one second, so it would have finished had it survived.
    run(1.1);
    EXPECT_EQ(screen->boyfriend->x, 0) << "the first tween was cancelled before it moved";
    EXPECT_EQ(screen->boyfriend->y, 100);
    EXPECT_EQ(log(), Lines{"tween t"});

    host->call("tween", {"X", "u", "boyfriend", 100, 1});
    // The old tween of the tag is cancelled before the target is looked up, so even a failed start
    // ends it.
    host->call("tween", {"X", "u", "nothingHere", 100, 1});
    host->call("tween", {"X", "v", "boyfriend.nothing.deeper", 100, 1});
    EXPECT_TRUE(host->tweens.empty()) << "the old tween of the tag is cancelled all the same";
    host->call("tween", {"X", "w", "boyfriend", 100, 1});
    host->call("cancel", {"w"});
    // Cancelling an unknown tag does nothing.
    host->call("cancel", {"never-used"});
    run(1.1);
    EXPECT_EQ(screen->boyfriend->x, 0);
    EXPECT_TRUE(log().empty());

    // A missing duration is a tween that never runs; its tag stays in use until reused or cancelled.
    host->call("tween", {"Alpha", "z", "boyfriend", 0});
    run(2);
    EXPECT_EQ(screen->boyfriend->alpha, 1);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(host->tweens.count("z"), 1u);
}

TEST_F(TweenFunctionsTest, FieldsThatCannotBeTweenedAreScriptErrors) {
    // A string and a plain number have no fields of their own to move.
    for (const char* target : {"curSong", "health"}) {
        Dynamic r = host->call("tween", {"X", "bad", target, 1, 1});
        ASSERT_TRUE(r.isString()) << target;
        // The error raised inside the script comes back as the result of the call.
        EXPECT_NE(r.asString().find("cannot tween"), std::string::npos) << r.asString();
    }
    // The target is a valid object this time, but a sprite has no zoom, and the message names that
    // field.
    Dynamic r = host->call("tween", {"Zoom", "bad", "boyfriend", 2, 1});
    ASSERT_TRUE(r.isString());
    EXPECT_NE(r.asString().find("cannot tween \"zoom\""), std::string::npos) << r.asString();
    // A refused start must not leave its tag behind.
    EXPECT_TRUE(host->tweens.empty());
}

TEST_F(TweenFunctionsTest, ColourTweensEndOnTheParsedColourAndItsAlpha) {
    host->call("tween", {"Color", "green", "boyfriend", "00FF00", 0.5});
    run(0.25);
    EXPECT_NE(screen->boyfriend->color, 0xFFFFFFFFu);
    run(0.3);
    EXPECT_EQ(screen->boyfriend->color, 0xFF00FF00u);
    EXPECT_EQ(screen->boyfriend->alpha, 1);
    host->call("tween", {"Color", "clear", "boyfriend", "0x00FF0000", 0.5});
    run(0.6);
    // The alpha byte is masked off because transparency is checked on the sprite's alpha field
    // below.
    EXPECT_EQ(screen->boyfriend->color & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(screen->boyfriend->alpha, 0);
    // A target that is no sprite runs its time and changes nothing.
    host->call("tween", {"Color", "camera", "camGame", "FF0000", 0.5});
    run(0.6);
    EXPECT_EQ(log(), (Lines{"tween green", "tween clear", "tween camera"}));

    // Text without the 0x prefix gets FF in front, which makes it opaque, and reading stops at the
    // first character that is no hex digit: "12zz" is read as FF12. With the prefix the text
    // supplies its own alpha, so "0x00FF0000" is fully transparent. A prefix without digits gives
    // 0.
    const std::pair<const char*, uint32_t> colours[] = {
        {"00FF00", 0xFF00FF00u},
        {"0x00FF0000", 0x00FF0000u},
        {"ff0000", 0xFFFF0000u},
        {"12zz", 0xFF12u},
        {"0x", 0u},
        {"0x1FFFFFFFFF", 0xFFFFFFFFu},
    };
    for (const auto& [text, value] : colours)
        EXPECT_EQ(TembraLua::parseColor(text), value) << text;
}

TEST_F(TweenFunctionsTest, ACompletionThatReusesItsTagKeepsTheNewTweenOnlyAfterAColourTween) {
    // The global names a tag that the script starts again from its completion callback.
    host->set("rearm", "again");
    host->call("tween", {"Color", "again", "boyfriend", "FF0000", 0.25});
    run(0.3);
    // A colour tween frees its tag before the callback, so the tween started there stays listed.
    EXPECT_EQ(host->tweens.count("again"), 1u);
    host->call("cancel", {"again"});
    host->set("rearm", "again");
    host->call("tween", {"X", "again", "boyfriend", 10, 0.25});
    run(0.3);
    // Here the tag is freed after the callback, which also drops the entry the callback has just
    // made.
    EXPECT_EQ(host->tweens.count("again"), 0u);
    EXPECT_EQ(log(), (Lines{"tween again", "tween again"}));
}

TEST_F(TweenFunctionsTest, EaseNamesInAnyCaseAndEverythingElseLinear) {
    // A few names go against expectation: "smoothstepout" gives the in-out curve, and "quad"
    // without a direction counts as unknown and so is linear, as is a missing name.
    const std::pair<std::optional<std::string>, EaseFunction> cases[] = {
        {"backinout", FlxEase::backInOut},
        {"BackInOut", FlxEase::backInOut},
        {"quadOut", FlxEase::quadOut},
        {"smootherstepin", FlxEase::smootherStepIn},
        {"smoothstepout", FlxEase::smoothStepInOut},
        {"smoothstepinout", FlxEase::smoothStepInOut},
        {"quad", FlxEase::linear},
        {"linear", FlxEase::linear},
        {"", FlxEase::linear},
        {std::nullopt, FlxEase::linear},
    };
    for (const auto& [name, ease] : cases)
        EXPECT_EQ(TembraLua::getFlxEaseByString(name), ease) << name.value_or("(nil)");
}

TEST_F(TweenFunctionsTest, TimersCountTheirLoopsDownToTheLast) {
    // Without time or loops the timer runs once after one second: silent at 0.9, done by 1.1.
    host->call("timer", {"once"});
    run(0.9);
    EXPECT_TRUE(log().empty());
    run(0.2);
    // The numbers after the tag are the loops asked for and the loops left.
    EXPECT_EQ(log(), Lines{"timer once 1 0"});
    EXPECT_EQ(host->timers.count("once"), 0u);

    host->call("timer", {"three", 0.5, 3});
    run(1.6);
    EXPECT_EQ(log(), (Lines{"timer three 3 2", "timer three 3 1", "timer three 3 0"}));

    // A null time falls back to one second, so two loops end within 2.1 seconds.
    host->call("timer", {"default", Dynamic(), 2});
    run(2.1);
    EXPECT_EQ(log(), (Lines{"timer default 2 1", "timer default 2 0"}));

    // One long frame covers every loop it spans, and the script hears once, after them.
    host->call("timer", {"burst", 0.1, 3});
    // A single frame of 0.35 spans the loops due at 0.1, 0.2 and 0.3.
    run(0.35, 0.35);
    EXPECT_EQ(log(), Lines{"timer burst 3 0"});
}

TEST_F(TweenFunctionsTest, EndlessTimersRunUntilCancelledAndTagsRestartThem) {
    host->call("timer", {"forever", 0.25, 0});
    run(0.8);
    // Zero loops means no end, so the count of loops left runs below zero. In 0.8 seconds a timer
    // of 0.25 fires three times.
    EXPECT_EQ(log(), (Lines{"timer forever 0 -1", "timer forever 0 -2", "timer forever 0 -3"}));
    host->call("stopTimer", {"forever"});
    host->call("stopTimer", {"never-used"});
    run(1);
    EXPECT_TRUE(log().empty());

    // No time and no end: one loop a frame rather than a frame that never ends.
    host->call("timer", {"spin", 0, 0});
    run(3.0 / 60);
    // Three frames, three calls.
    EXPECT_EQ(log().size(), 3u);
    host->call("stopTimer", {"spin"});

    // A second timer under a tag replaces the first, silently.
    host->call("timer", {"t", 0.5});
    host->call("timer", {"t", 1});
    run(1.1);
    EXPECT_EQ(log(), Lines{"timer t 1 0"});

    // The tag is free during the last call, so the script can start it again from there.
    host->set("rearm", "t");
    host->call("timer", {"t", 0.25});
    run(0.3);
    // The entry found here belongs to the timer started from the callback, as the first one has
    // already ended.
    EXPECT_EQ(host->timers.count("t"), 1u);
    run(0.5);
    EXPECT_EQ(log(), (Lines{"timer t 1 0", "timer t 1 0"}));
}

TEST_F(TweenFunctionsTest, CompletionsAfterTheScriptStoppedOrWentAwayDoNothing) {
    host->call("tween", {"X", "late", "boyfriend", 10, 0.25});
    host->call("timer", {"late", 0.25});
    host->stop();
    run(0.3);
    // The tween still completes after the stop, so its completion must cope with a closed script.
    EXPECT_EQ(screen->boyfriend->x, 10) << "stopping forgets the tags, it does not cancel";

    auto other = load("tweens.lua");
    other->call("tween", {"X", "gone", "boyfriend", 20, 0.25});
    other->call("timer", {"gone", 0.25});
    // The host is released while its tween and timer are still pending, so their completions
    // cannot count on it being there.
    other.reset();
    run(0.3);
    EXPECT_EQ(screen->boyfriend->x, 20);
}

} // namespace
