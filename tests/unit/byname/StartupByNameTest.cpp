// What scripts reach of the start-up classes by name.
#include <gtest/gtest.h>

#include "core/ClientPrefs.h"
#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Trace.h"

// Writes through setPath on the resolved class, where null becomes 0 and 12.9 becomes 12, and puts
// the player's values back at the end.
TEST(ByName, PreferencesConvertWritesToTheirTypes) {
    int oldRate = ClientPrefs::framerate, oldOffset = ClientPrefs::noteOffset;
    auto prefs = Reflect::resolveClass("ClientPrefs");
    ASSERT_FALSE(prefs.isNull());
    EXPECT_TRUE(Reflect::getPath(prefs, "showFPS").isBool());
    Reflect::setPath(prefs, "framerate", Dynamic());
    Reflect::setPath(prefs, "noteOffset", Dynamic());
    EXPECT_EQ(ClientPrefs::framerate, 0);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    Reflect::setPath(prefs, "noteOffset", 12.9);
    EXPECT_EQ(ClientPrefs::noteOffset, 12);
    // Each lane's triple is its own array.
    auto old = ClientPrefs::arrowHSV;
    // The array read by name is the live one, so storing 90 at index 0 of lane 1 changes the C++
    // table. Lanes 0 and 2 are compared with the copy to show that no row is shared.
    Reflect::storeIndex(Reflect::index(Reflect::getPath(prefs, "arrowHSV"), 1), 0, 90);
    EXPECT_EQ(ClientPrefs::arrowHSV[1][0], 90);
    EXPECT_EQ(ClientPrefs::arrowHSV[0][0], old[0][0]);
    EXPECT_EQ(ClientPrefs::arrowHSV[2][0], old[2][0]);
    ClientPrefs::arrowHSV = old;
    ClientPrefs::framerate = oldRate;
    ClientPrefs::noteOffset = oldOffset;
}

// The application and the title factory are set up before Main::main, in this test and the next.
// The factory supplies a bare FlxState, so the real title screen isn't needed.
TEST(ByName, TheCounterIsReachedThroughMain) {
    Application::current().init(WindowConfig{}, true);
    Main::titleFactory = [] { return std::make_shared<FlxState>(); };
    auto m = Main::main();
    auto main = Reflect::resolveClass("Main");
    // The path goes from the static field on into the object it holds, so a script can reach the
    // counter's own properties in one step.
    EXPECT_TRUE(Reflect::getPath(main, "fpsVar.visible").asBool());
    Reflect::setPath(main, "fpsVar.visible", false);
    EXPECT_FALSE(Main::fpsVar->visible);
    // A non-counter written to the counter's field leaves the counter in place.
    Reflect::setPath(main, "fpsVar", 3);
    EXPECT_TRUE(Main::fpsVar);
    EXPECT_EQ(Reflect::getPath(Dynamic(ObjectPtr(m)), "gameWidth").asInt(), 1280);
    m->game.reset();
}

// initialState reads as a class, not as an instance or a name, and takes only screen classes in
// return.
TEST(ByName, MainsInitialStateIsAScreenClass) {
    Application::current().init(WindowConfig{}, true);
    Main::titleFactory = [] { return std::make_shared<FlxState>(); };
    auto m = Main::main();
    Dynamic main{ObjectPtr(m)};
    Dynamic first = Reflect::getProperty(main, "initialState");
    ASSERT_TRUE(Reflect::isClass(first));
    // The name is TitleState although the factory above makes a plain FlxState: the property
    // reports the class, not what the factory returns.
    EXPECT_EQ(Reflect::classInfoOf(first)->registeredName, "TitleState");

    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // A class name as a string, a class that isn't a screen, and null. Each is refused with one
    // trace line, three in all, and the old class stays.
    for (Dynamic wrong : {Dynamic("TitleState"), Reflect::resolveClass("ClientPrefs"), Dynamic()})
        EXPECT_FALSE(Reflect::setProperty(main, "initialState", wrong)) << wrong.toString();
    setTraceSink(nullptr);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(Reflect::classInfoOf(Reflect::getProperty(main, "initialState"))->registeredName, "TitleState");

    ASSERT_TRUE(Reflect::setProperty(main, "initialState", Reflect::resolveClass("flixel.FlxState")));
    EXPECT_EQ(Reflect::classInfoOf(Reflect::getProperty(main, "initialState"))->registeredName,
              "flixel.FlxState");
    ASSERT_TRUE(m->initialState);
    // In C++ the field is a function that makes the screen. Calling it shows that the write
    // replaced the maker too, not just the reported class.
    EXPECT_STREQ(m->initialState()->className(), "flixel.FlxState");
    m->game.reset();
}
