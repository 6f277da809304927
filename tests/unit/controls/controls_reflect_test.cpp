/*
 * Simulates key presses and then reads, binds and resets player one's controls by name, as a
 * script would, comparing the results with the C++ objects. The fixture gives each test fresh
 * player slots on top of the simulated input, and its helpers look the controls up again on each
 * call, so they follow a reset. Input takes effect only when a frame has run, so flags are read
 * after frame or press.
 */
#include <gmock/gmock.h>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/MusicBeatState.h"
#include "core/MusicBeatSubstate.h"
#include "core/PlayerSettings.h"
#include "platform/reflect/Reflect.h"
#include "unit/input/InputFixture.h"

namespace {

struct ByNameGame : InputGame {
    // Slots left by an earlier test are dropped before the input is set up, and new ones are made
    // only once it is ready.
    void SetUp() override {
        PlayerSettings::reset();
        InputGame::SetUp();
        PlayerSettings::init();
    }
    void TearDown() override {
        PlayerSettings::reset();
        InputGame::TearDown();
    }
    Dynamic playerSettings() { return Reflect::resolveClass("PlayerSettings"); }
    // Lists which of these four flags are on; a test that expects none can then show in its
    // message which one was.
    std::vector<std::string> p1Names() {
        std::vector<std::string> out;
        auto controls = Reflect::getPath(playerSettings(), "player1.controls");
        for (auto* f : {"ACCEPT", "BACK", "PAUSE", "RESET"})
            if (Reflect::getProperty(controls, f).asBool()) out.push_back(f);
        return out;
    }
    // A name that doesn't exist gives null, not false, so a misspelt flag can't pass for one that
    // is off.
    Dynamic flag(const std::string& name) {
        return Reflect::getPath(playerSettings(), "player1.controls." + name);
    }
};

} // namespace

TEST_F(ByNameGame, ScriptsReadTheFlagsAndCannotWriteThem) {
    keyDown(FlxKey::LEFT);
    frame();
    EXPECT_EQ(flag("NOTE_LEFT_P"), Dynamic(true));
    EXPECT_EQ(flag("NOTE_LEFT"), Dynamic(true));
    EXPECT_EQ(flag("NOTE_LEFT_R"), Dynamic(false));
    EXPECT_EQ(flag("ACCEPT"), Dynamic(false));
    EXPECT_TRUE(flag("NOTE_SIDEWAYS").isNull());
    auto controls = Reflect::getPath(playerSettings(), "player1.controls");
    // The flags are computed from the input, so a write by name is refused and the next read still
    // gives true.
    EXPECT_FALSE(Reflect::setProperty(controls, "NOTE_LEFT_P", Dynamic(false)));
    EXPECT_EQ(flag("NOTE_LEFT_P"), Dynamic(true));
    EXPECT_EQ(Reflect::callMethod(controls, "get_NOTE_LEFT", {}), Dynamic(true));
    EXPECT_EQ(Reflect::getPath(Reflect::resolveClass("flixel.FlxG"), "keys.justPressed.LEFT"), Dynamic(true));
    // The key is still down, but a second frame has passed, so the just-pressed flag drops.
    frame();
    EXPECT_EQ(flag("NOTE_LEFT_P"), Dynamic(false));
}

TEST_F(ByNameGame, BindingByNameTakesControlNamesAndLeftOutArguments) {
    auto controls = Reflect::getPath(playerSettings(), "player1.controls");
    Reflect::callMethod(controls, "bindKeys", {Dynamic("ACCEPT"), Dynamic::array({Dynamic(FlxKey::J)})});
    // No control is called JUMP, so nothing may be bound: pressing K below must raise none of the
    // four flags.
    Reflect::callMethod(controls, "bindKeys", {Dynamic("JUMP"), Dynamic::array({Dynamic(FlxKey::K)})});
    press(FlxKey::J);
    EXPECT_EQ(flag("ACCEPT"), Dynamic(true));
    press(FlxKey::K);
    EXPECT_THAT(p1Names(), ::testing::IsEmpty());

    // A null reset counts as left out: the keyboard is cleared first.
    auto duo = std::make_shared<Controls>("other", KeyboardScheme::Duo(true));
    Dynamic duoScheme = Reflect::getProperty(Dynamic(ObjectPtr(duo)), "keyboardScheme");
    Reflect::callMethod(controls, "setKeyboardScheme", {Dynamic("None"), Dynamic()});
    auto& c = *PlayerSettings::player1->controls;
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None());
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Keys()).empty());
    EXPECT_TRUE(Reflect::setProperty(controls, "keyboardScheme", duoScheme));
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Duo(true));
    // The property takes a scheme value only. A name in a string works as an argument of
    // setKeyboardScheme but not here.
    EXPECT_FALSE(Reflect::setProperty(controls, "keyboardScheme", Dynamic("Custom")));
    // A number in place of the action is refused, and the action must still be there afterwards.
    EXPECT_FALSE(Reflect::setProperty(controls, "_accept", Dynamic(3)));
    EXPECT_TRUE(c._accept);

    Reflect::callMethod(controls, "setKeyboardScheme", {Dynamic("Solo"), Dynamic(false)});
    // Exactly the Solo keys in this order; the J bound at the start went with the cleared
    // keyboard.
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Keys()),
              (std::vector<int>{FlxKey::Z, FlxKey::SPACE, FlxKey::ENTER}));
    c.addDefaultGamepad(0);
    c.addDefaultGamepad(1);
    Reflect::callMethod(controls, "removeGamepad", {});
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty()) << "no id: every pad";
    // Removing the bindings does not take the pads off this list.
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 1}));
}

// Screens read player one's controls unchecked: after a script reset the slots by name, the screens' controls
// are there again, with the player's own keys.
TEST_F(ByNameGame, ControlsAreNeverNullAfterAResetByName) {
    auto saved = ClientPrefs::lastControls;
    // Changes the saved keys and applies them before the reset, so the rebuilt controls can be
    // told from ones with default keys.
    ClientPrefs::lastControls[20] = FlxKey::Q; // BACK's first key
    ClientPrefs::reloadControls(ClientPrefs::lastControls);
    Reflect::callMethod(playerSettings(), "reset", {});
    auto state = std::make_shared<MusicBeatState>();
    auto overlay = std::make_shared<MusicBeatSubstate>();
    ASSERT_TRUE(state->controls());
    // Screens and overlays share one Controls object, so a binding changed through either holds
    // for both.
    EXPECT_EQ(state->controls(), overlay->controls());
    EXPECT_FALSE(Reflect::callMethod(Dynamic(ObjectPtr(state)), "get_controls", {}).isNull());
    EXPECT_FALSE(Reflect::getPath(playerSettings(), "player1.controls").isNull());
    // Only the changed key table makes Q mean BACK, so this shows the new controls were loaded
    // from the preferences.
    press(FlxKey::Q);
    EXPECT_TRUE(state->controls()->BACK());
    ClientPrefs::lastControls = saved;
}

TEST_F(ByNameGame, PlayerSlotsAndKeyLabelsByName) {
    auto cls = playerSettings();
    EXPECT_EQ(Reflect::getProperty(cls, "numPlayers"), Dynamic(1));
    EXPECT_TRUE(Reflect::getProperty(cls, "player2").isNull());
    EXPECT_EQ(Reflect::getPath(cls, "player1.controls.name"), Dynamic("player0"));
    EXPECT_FALSE(Reflect::setProperty(cls, "player1", Dynamic(5)));
    EXPECT_NE(PlayerSettings::player1, nullptr) << "screens read player one unchecked";
    EXPECT_FALSE(Reflect::getProperty(cls, "onAvatarAdd").isNull());
    Reflect::callMethod(cls, "reset", {});
    // After a reset by name the slot really is null until init, or a screen asking for its
    // controls, fills it again.
    EXPECT_EQ(PlayerSettings::player1, nullptr);
    Reflect::callMethod(cls, "init", {});
    EXPECT_EQ(Reflect::getProperty(cls, "numPlayers"), Dynamic(1));

    auto fmt = Reflect::resolveClass("InputFormatter");
    // The argument is converted to an Int first: the string "65" is the code of A, and 109.7 is
    // cut to 109.
    EXPECT_EQ(Reflect::callMethod(fmt, "getKeyName", {Dynamic("65")}), Dynamic("A"));
    EXPECT_EQ(Reflect::callMethod(fmt, "getKeyName", {Dynamic(109.7)}), Dynamic("#-"));
    EXPECT_TRUE(Reflect::resolveClass("KeyboardScheme").isNull());
}
