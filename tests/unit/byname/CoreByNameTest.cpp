// What scripts reach of these classes by name.
#include <gtest/gtest.h>

#include "core/ClientPrefs.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/MusicBeatState.h"
#include "platform/reflect/Reflect.h"

namespace {

TEST(ByName, PreferencesConvertOnWriteAndTheTablesRead) {
    EXPECT_TRUE(Reflect::setStatic("ClientPrefs", "framerate", Dynamic()));
    EXPECT_EQ(ClientPrefs::framerate, 0);
    Reflect::setStatic("ClientPrefs", "noteOffset", 12.7);
    EXPECT_EQ(ClientPrefs::noteOffset, 12);
    ClientPrefs::framerate = 60;
    ClientPrefs::noteOffset = 0;
    Dynamic rows = Reflect::getStatic("ClientPrefs", "keyBinds");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[4][1].asString(), "Left ");
    EXPECT_EQ(Reflect::getPath(Reflect::resolveClass("ClientPrefs"), "arrowHSV").size(), 4u);

    Reflect::setStatic("flixel.addons.transition.FlxTransitionableState", "skipNextTransIn", true);
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    FlxTransitionableState::skipNextTransIn = false;

    EXPECT_EQ(
        Reflect::callMethod(Reflect::resolveClass("Highscore"), "formatSong", {"Tutorial", 1}).asString(),
        "Tutorial-evil");
}

TEST(ByName, ScreenFieldsAndTheLoadingScreensNullableFields) {
    auto screen = std::make_shared<LoadingState>(std::make_shared<MusicBeatState>());
    Dynamic s{ObjectPtr(screen)};
    EXPECT_TRUE(Reflect::setProperty(s, "curStep", 7));
    EXPECT_EQ(screen->curStep, 7);
    EXPECT_EQ(Reflect::getProperty(s, "curBeat").asInt(), 0);
    // A value of the wrong class stores null.
    Reflect::setProperty(s, "target", "not a screen");
    EXPECT_FALSE(screen->target);

    auto counter = std::make_shared<MultiCallback>(nullptr);
    Dynamic c{ObjectPtr(counter)};
    Dynamic fire = Reflect::callMethod(c, "add", {"job"});
    ASSERT_TRUE(fire.isFunction());
    EXPECT_EQ(Reflect::getProperty(c, "numRemaining").asInt(), 1);
    fire.function()({});
    EXPECT_EQ(Reflect::getProperty(c, "fired")[0].asString(), "0:job");
}

} // namespace
