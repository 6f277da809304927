// What scripts reach of these classes by name.
#include <gtest/gtest.h>

#include "core/ClientPrefs.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/MusicBeatState.h"
#include "platform/input/FlxKey.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Trace.h"

namespace {

TEST(ByName, PreferencesConvertOnWriteAndTheTablesRead) {
    EXPECT_TRUE(Reflect::setStatic("ClientPrefs", "framerate", Dynamic()));
    EXPECT_EQ(ClientPrefs::framerate, 0);
    Reflect::setStatic("ClientPrefs", "noteOffset", 12.7);
    EXPECT_EQ(ClientPrefs::noteOffset, 12);
    // The preferences are statics shared with the tests that run later, so they are set to plain
    // values again.
    ClientPrefs::framerate = 60;
    ClientPrefs::noteOffset = 0;
    Dynamic rows = Reflect::getStatic("ClientPrefs", "keyBinds");
    ASSERT_EQ(rows.size(), 12u);
    // The trailing space is part of the label, and a script comparing it has to include it.
    EXPECT_EQ(rows[4][1].asString(), "Left ");
    EXPECT_EQ(Reflect::getPath(Reflect::resolveClass("ClientPrefs"), "arrowHSV").size(), 4u);

    Reflect::setStatic("flixel.addons.transition.FlxTransitionableState", "skipNextTransIn", true);
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    FlxTransitionableState::skipNextTransIn = false;

    // Difficulty 1 appends "-evil" to the song name, the same suffix the chart files carry.
    EXPECT_EQ(
        Reflect::callMethod(Reflect::resolveClass("Highscore"), "formatSong", {"Tutorial", 1}).asString(),
        "Tutorial-evil");
}

// Tries a series of malformed tables, each of which must be refused with one trace line and leave
// the stored table as it was. The copies taken first serve for that comparison and for the
// clean-up at the end.
TEST(ByName, KeyAndColourTablesKeepTheShapeLoadingGivesThem) {
    auto hsv = ClientPrefs::arrowHSV;
    auto keys = ClientPrefs::lastControls;
    auto defaults = ClientPrefs::defaultKeys;
    Dynamic row = Dynamic::array({0, 0, 0});
    // One key short of a full table of 24, while oddKeys has the right length but one entry that
    // isn't accepted.
    std::vector<Dynamic> shortKeys(23, Dynamic(FlxKey::A));
    std::vector<Dynamic> oddKeys(24, Dynamic(FlxKey::A));
    oddKeys[5] = 99999;
    // The arrowHSV cases are too few rows, a row of two values, a fraction, a number given as a
    // string, and a string for the whole table. The key cases are wrong lengths and a bad entry.
    struct Case {
        const char* field;
        Dynamic value;
    } refused[] = {
        {"arrowHSV", Dynamic::array({row})},
        {"arrowHSV", Dynamic::array({row, row, row, Dynamic::array({1, 2})})},
        {"arrowHSV", Dynamic::array({row, row, row, Dynamic::array({1, 2, 2.5})})},
        {"arrowHSV", Dynamic::array({row, row, row, Dynamic::array({1, 2, "3"})})},
        {"arrowHSV", "0,0,0"},
        {"lastControls", Dynamic::array({FlxKey::A})},
        {"lastControls", Dynamic::arrayOf(shortKeys)},
        {"lastControls", Dynamic::arrayOf(oddKeys)},
        {"defaultKeys", Dynamic::array()},
    };
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    for (const auto& c : refused) {
        // Cleared for each case so the count below belongs to this write alone.
        lines.clear();
        EXPECT_FALSE(Reflect::setStatic("ClientPrefs", c.field, c.value))
            << c.field << " " << c.value.toString();
        EXPECT_EQ(lines.size(), 1u) << c.field << " " << c.value.toString();
    }
    // The sink holds a reference to the local vector, so it must be removed before the test ends.
    setTraceSink(nullptr);
    EXPECT_EQ(ClientPrefs::arrowHSV, hsv);
    EXPECT_EQ(ClientPrefs::lastControls, keys);
    EXPECT_EQ(ClientPrefs::defaultKeys, defaults);

    // Whole tables are taken, whole floats as Ints, as loading takes them.
    Dynamic lanes = Dynamic::array({Dynamic::array({90, -20.0, 5}), row, row, row});
    EXPECT_TRUE(Reflect::setStatic("ClientPrefs", "arrowHSV", lanes));
    EXPECT_EQ(ClientPrefs::arrowHSV[0], (std::vector<int>{90, -20, 5}));
    std::vector<Dynamic> table(24, Dynamic(FlxKey::NONE));
    table[0] = FlxKey::Q;
    EXPECT_TRUE(Reflect::setStatic("ClientPrefs", "lastControls", Dynamic::arrayOf(table)));
    EXPECT_EQ(ClientPrefs::lastControls[0], FlxKey::Q);
    ClientPrefs::arrowHSV = hsv;
    ClientPrefs::lastControls = keys;
}

TEST(ByName, ScreenFieldsAndTheLoadingScreensNullableFields) {
    auto screen = std::make_shared<LoadingState>(std::make_shared<MusicBeatState>());
    // Wraps the same object, not a copy, so writes by name can be read back through screen.
    Dynamic s{ObjectPtr(screen)};
    EXPECT_TRUE(Reflect::setProperty(s, "curStep", 7));
    EXPECT_EQ(screen->curStep, 7);
    EXPECT_EQ(Reflect::getProperty(s, "curBeat").asInt(), 0);
    // A value of the wrong class is refused; the screen still has its next screen.
    auto next = screen->target;
    EXPECT_FALSE(Reflect::setProperty(s, "target", "not a screen"));
    EXPECT_EQ(screen->target, next);

    // The counter is made without a callback, so firing its only job must cope with there being
    // nothing to call.
    auto counter = std::make_shared<MultiCallback>(nullptr);
    Dynamic c{ObjectPtr(counter)};
    // add returns a function the script calls when the job is done. Until then the job counts as
    // remaining.
    Dynamic fire = Reflect::callMethod(c, "add", {"job"});
    ASSERT_TRUE(fire.isFunction());
    EXPECT_EQ(Reflect::getProperty(c, "numRemaining").asInt(), 1);
    fire.function()({});
    // The id recorded is not the bare name passed to add: it comes with a number and a colon in
    // front.
    EXPECT_EQ(Reflect::getProperty(c, "fired")[0].asString(), "0:job");
}

} // namespace
