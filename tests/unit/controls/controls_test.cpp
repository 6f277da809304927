/*
 * Checks a control set from its bindings to the flags a game reads: a scheme or a call fills each
 * action with inputs, frames update the devices, and the flags are then compared as lists of
 * names. The plain tests inspect bindings alone, while those on the fixture feed keys and pads
 * through simulated frames. Player slots are static state shared by all the tests, so the fixture
 * empties them on both sides of a test, and a test that reads player one must run
 * PlayerSettings::init first. The last test covers the labels that key codes get on screen.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/InputFormatter.h"
#include "core/PlayerSettings.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Trace.h"
#include "unit/input/InputFixture.h"

namespace {

using K = FlxKey;
using P = FlxGamepadInputID;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Empties the player slots before the input setup and again before the input teardown. Without
// this, a set bound in one test would still sit in the slot when the next one calls init, because
// init keeps a slot that exists.
struct ControlsGame : InputGame {
    void SetUp() override {
        PlayerSettings::reset();
        InputGame::SetUp();
    }
    void TearDown() override {
        PlayerSettings::reset();
        InputGame::TearDown();
    }
    // Precondition: PlayerSettings::init has run, since player1 is dereferenced without a check.
    std::shared_ptr<Controls> p1() { return PlayerSettings::player1->controls; }
};

// Every flag of a set that reads true, in declaration order.
std::vector<std::string> firing(const Controls& c) {
    // The names come from the same macro list that declares the flags, so a flag added there is
    // also read here, and a step in which it fires must then list it.
    static const char* flags[] = {
#define FLAG_NAME(flag, field, actionName) #flag,
        CONTROLS_ACTIONS(FLAG_NAME)
#undef FLAG_NAME
    };
    std::vector<std::string> out;
    for (auto* f : flags)
        if (c.getFlag(f).value_or(false)) out.push_back(f);
    return out;
}

using Names = std::vector<std::string>;

// Keeps the order of the inputs and gives one trigger per input, so an action with two keys yields
// two equal numbers.
std::vector<int> triggersOf(const Controls::Action& a) {
    std::vector<int> t;
    for (auto& i : a->inputs)
        t.push_back(i->trigger);
    return t;
}

// Counts inputs rather than distinct keys or buttons: a key bound twice to one action counts as
// two.
int countDevice(const Controls::Action& a, FlxInputDevice d) {
    int n = 0;
    for (auto& i : a->inputs)
        n += i->device == d;
    return n;
}

} // namespace

// The order of the names matters as well as their number. The eight directions come in three runs
// each for menu and notes (held, press, release), which makes 8 * 3 = 24 actions, so accept sits
// at index 24.
TEST(Controls, ANewSetWithoutSchemeHasTheActionsAndNoBindings) {
    Controls c("p");
    ASSERT_EQ(c.digitalActions.size(), 28u);
    Names names;
    for (auto& a : c.digitalActions) {
        names.push_back(a->name);
        EXPECT_TRUE(a->inputs.empty());
        // The name map and the list must hold the same action object, otherwise a binding made
        // through one would not be seen through the other.
        EXPECT_EQ(c.byName.at(a->name), a);
    }
    EXPECT_EQ(names, (Names{"ui_up",
                            "ui_left",
                            "ui_right",
                            "ui_down",
                            "ui_up-press",
                            "ui_left-press",
                            "ui_right-press",
                            "ui_down-press",
                            "ui_up-release",
                            "ui_left-release",
                            "ui_right-release",
                            "ui_down-release",
                            "note_up",
                            "note_left",
                            "note_right",
                            "note_down",
                            "note_up-press",
                            "note_left-press",
                            "note_right-press",
                            "note_down-press",
                            "note_up-release",
                            "note_left-release",
                            "note_right-release",
                            "note_down-release",
                            "accept",
                            "back",
                            "pause",
                            "reset"}));
    EXPECT_EQ(c.byName.size(), 28u);
    EXPECT_EQ(c.digitalActions[24], c._accept);
    EXPECT_TRUE(firing(c).empty());
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None());
    EXPECT_TRUE(c.gamepadsAdded.empty());
    EXPECT_EQ(c.name, "p");
    EXPECT_EQ(c.getActionFromControl(Control::NOTE_DOWN), c._note_down);
    // A value that names none of the twelve controls gives null, an unknown flag gives an empty
    // optional and an unknown action name reads as false. None of the three throws.
    EXPECT_EQ(c.getActionFromControl(static_cast<Control>(12)), nullptr);
    EXPECT_EQ(c.getFlag("NOPE"), std::nullopt);
    EXPECT_FALSE(c.checkByName("nope"));
}

// Compares each scheme with its table from both sides: the keys listed for a control must be
// bound, and the total count must show that no other input is.
TEST(Controls, SchemesBindTheirKeyTables) {
    struct Case {
        KeyboardScheme scheme;
        std::vector<std::pair<Control, std::vector<int>>> rows;
    } cases[] = {
        {KeyboardScheme::Solo(),
         {{Control::UI_UP, {K::W, K::UP}},
          {Control::UI_DOWN, {K::S, K::DOWN}},
          {Control::UI_LEFT, {K::A, K::LEFT}},
          {Control::UI_RIGHT, {K::D, K::RIGHT}},
          {Control::NOTE_UP, {K::W, K::UP}},
          {Control::NOTE_DOWN, {K::S, K::DOWN}},
          {Control::NOTE_LEFT, {K::A, K::LEFT}},
          {Control::NOTE_RIGHT, {K::D, K::RIGHT}},
          {Control::ACCEPT, {K::Z, K::SPACE, K::ENTER}},
          {Control::BACK, {K::X, K::BACKSPACE, K::ESCAPE}},
          {Control::PAUSE, {K::P, K::ENTER, K::ESCAPE}},
          {Control::RESET, {K::R}}}},
        {KeyboardScheme::Duo(true),
         {{Control::UI_UP, {K::W}},
          {Control::UI_DOWN, {K::S}},
          {Control::UI_LEFT, {K::A}},
          {Control::UI_RIGHT, {K::D}},
          {Control::NOTE_UP, {K::W}},
          {Control::NOTE_DOWN, {K::S}},
          {Control::NOTE_LEFT, {K::A}},
          {Control::NOTE_RIGHT, {K::D}},
          {Control::ACCEPT, {K::G, K::Z}},
          {Control::BACK, {K::H, K::X}},
          {Control::PAUSE, {K::ONE}},
          {Control::RESET, {K::R}}}},
        {KeyboardScheme::Duo(false),
         {{Control::UI_UP, {K::UP}},
          {Control::UI_DOWN, {K::DOWN}},
          {Control::UI_LEFT, {K::LEFT}},
          {Control::UI_RIGHT, {K::RIGHT}},
          {Control::NOTE_UP, {K::UP}},
          {Control::NOTE_DOWN, {K::DOWN}},
          {Control::NOTE_LEFT, {K::LEFT}},
          {Control::NOTE_RIGHT, {K::RIGHT}},
          {Control::ACCEPT, {K::O}},
          {Control::BACK, {K::P}},
          {Control::PAUSE, {K::ENTER}},
          {Control::RESET, {K::BACKSPACE}}}},
        {KeyboardScheme::Custom(), {}},
    };
    // Keys of the two Duo halves, first half at index 0, gathered over the cases so that the loop
    // further down can prove that they have no key in common.
    std::vector<int> duoKeys[2];
    for (auto& c : cases) {
        Controls set("p", c.scheme);
        EXPECT_EQ(set.keyboardScheme, c.scheme) << c.scheme.name();
        int bound = 0;
        for (auto& a : set.digitalActions)
            bound += static_cast<int>(a->inputs.size());
        int expected = 0;
        for (auto& [control, rowKeys] : c.rows) {
            const auto& keys = rowKeys; // lambdas capture it; clang 14 cannot capture a structured binding
            EXPECT_EQ(set.getInputsFor(control, Device::Keys()), keys)
                << c.scheme.name() << " " << toString(control);
            // A direction visits three actions (held, press, release) and the other controls visit
            // one, so the row's key count is added once per visit. For Solo that gives 8
            // directions * 3 actions * 2 keys = 48, plus 3 + 3 + 3 + 1 for accept, back, pause and
            // reset: 58 inputs.
            set.forEachBound(control, [&](const Controls::Action& a, int trigger) {
                for (auto& i : a->inputs)
                    EXPECT_EQ(i->trigger, trigger) << a->name;
                expected += static_cast<int>(keys.size());
            });
            if (c.scheme.kind == KeyboardScheme::Kind::Duo)
                for (int k : keys)
                    duoKeys[c.scheme.first ? 0 : 1].push_back(k);
        }
        EXPECT_EQ(bound, expected) << c.scheme.name() << ": nothing bound outside the table";
    }
    // Two players share one keyboard under Duo, so a key found in both halves would act for both
    // of them.
    for (int k : duoKeys[0])
        EXPECT_THAT(duoKeys[1], ::testing::Not(::testing::Contains(k))) << k;

    Controls solo("p", KeyboardScheme::Solo());
    // One key bound to a direction becomes three inputs that differ in trigger: 1 fires while it
    // is held, 2 in the frame of the press, -1 in the frame of the release.
    EXPECT_THAT(triggersOf(solo._ui_up), ElementsAre(1, 1));
    EXPECT_THAT(triggersOf(solo._ui_upP), ElementsAre(2, 2));
    EXPECT_THAT(triggersOf(solo._ui_upR), ElementsAre(-1, -1));
    EXPECT_EQ(solo._accept->inputs.size(), 3u);
    EXPECT_EQ(solo._pause->inputs.size(), 3u);
    EXPECT_EQ(solo._reset->inputs.size(), 1u);
}

// Runs as one continuous sequence: a key pressed in one step stays down until a later step lifts
// it, so a step's flags depend on those before it. Where a step has both keys, the press and the
// release fall in the same frame. With S down and D up, for example, UI_DOWN_P and UI_RIGHT_R fire
// together.
TEST_F(ControlsGame, SoloKeysDrivePlayerOneFlagsFrameByFrame) {
    PlayerSettings::init();
    auto c = p1();
    struct Step {
        int down = K::NONE, up = K::NONE;
        Names flags;
    } steps[] = {
        {K::A, K::NONE, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
        {K::NONE, K::NONE, {"UI_LEFT", "NOTE_LEFT"}},
        {K::NONE, K::A, {"UI_LEFT_R", "NOTE_LEFT_R"}},
        {K::NONE, K::NONE, {}},
        {K::UP, K::NONE, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
        {K::NONE, K::UP, {"UI_UP_R", "NOTE_UP_R"}},
        // ENTER accepts and pauses, ESCAPE goes back and pauses, in the frame of the press alone.
        {K::ENTER, K::NONE, {"ACCEPT", "PAUSE"}},
        {K::NONE, K::NONE, {}},
        {K::ESCAPE, K::ENTER, {"BACK", "PAUSE"}},
        {K::Z, K::ESCAPE, {"ACCEPT"}},
        {K::BACKSPACE, K::Z, {"BACK"}},
        {K::R, K::BACKSPACE, {"RESET"}},
        {K::D, K::R, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}},
        {K::S, K::D, {"UI_DOWN", "UI_DOWN_P", "UI_RIGHT_R", "NOTE_DOWN", "NOTE_DOWN_P", "NOTE_RIGHT_R"}},
        {K::NONE, K::S, {"UI_DOWN_R", "NOTE_DOWN_R"}},
    };
    int i = 0;
    for (auto& s : steps) {
        if (s.down != K::NONE) keyDown(s.down);
        if (s.up != K::NONE) keyUp(s.up);
        frame();
        // The comparison is on the whole list, so a flag that fires without being expected fails
        // the step too. The expected names must follow declaration order: held, then press, then
        // release within a group.
        EXPECT_EQ(firing(*c), s.flags) << "step " << i;
        ++i;
    }
    // S went up in the last step and its release frame has passed, so W is the one direction key
    // down here. The same press is read through the property, its getter and the action name,
    // which must agree.
    keyDown(K::W);
    frame();
    EXPECT_TRUE(c->UI_UP_P() && c->get_UI_UP_P() && c->NOTE_UP() && !c->UI_DOWN());
    EXPECT_TRUE(c->checkByName("ui_up-press"));
    EXPECT_FALSE(c->checkByName("ui_up-release"));
}

TEST_F(ControlsGame, RebindingChangesWhichKeysFire) {
    PlayerSettings::init();
    auto c = p1();
    // The key-binding page's reload: the table in force goes, the new one comes.
    c->unbindKeys(Control::NOTE_LEFT, {K::A, K::LEFT});
    // NONE marks an empty place in a key table and binds nothing, so the row {J, NONE} leaves a
    // single key.
    c->bindKeys(Control::NOTE_LEFT, {K::J, K::NONE});
    EXPECT_EQ(c->getInputsFor(Control::NOTE_LEFT, Device::Keys()), (std::vector<int>{K::J}));
    press(K::A);
    EXPECT_EQ(firing(*c), (Names{"UI_LEFT", "UI_LEFT_P"})) << "the menu keeps A";
    release(K::A);
    press(K::J);
    EXPECT_EQ(firing(*c), (Names{"NOTE_LEFT", "NOTE_LEFT_P"}));
    release(K::J);
    EXPECT_EQ(firing(*c), (Names{"NOTE_LEFT_R"}));

    // Bound twice fires once; one unbind takes both copies.
    c->bindKeys(Control::NOTE_LEFT, {K::J});
    // bindKeys does not look for an existing binding, so J now has two inputs in the press action.
    // The flag is still a plain true or false, and unbindKeys removes all the inputs with that
    // key.
    EXPECT_EQ(c->_note_leftP->inputs.size(), 2u);
    press(K::J);
    EXPECT_EQ(firing(*c), (Names{"NOTE_LEFT", "NOTE_LEFT_P"}));
    c->unbindKeys(Control::NOTE_LEFT, {K::J});
    // J is still physically down in this frame. No flag fires because the inputs are gone, not
    // because the key was lifted.
    frame();
    EXPECT_TRUE(c->_note_left->inputs.empty() && c->_note_leftP->inputs.empty() &&
                c->_note_leftR->inputs.empty());
    EXPECT_TRUE(firing(*c).empty());
    release(K::J);

    // The scheme's extra keys stay bound through a reload of the table.
    c->unbindKeys(Control::BACK, {K::BACKSPACE, K::ESCAPE});
    // Solo binds X, BACKSPACE and ESCAPE to back, but the table row names just the last two.
    // Unbinding the row leaves X in place, and the new key is added behind it. ESCAPE then still
    // pauses, since pause has its own input for it.
    c->bindKeys(Control::BACK, {K::BACKSPACE});
    EXPECT_EQ(c->getInputsFor(Control::BACK, Device::Keys()), (std::vector<int>{K::X, K::BACKSPACE}));
    press(K::ESCAPE);
    EXPECT_EQ(firing(*c), (Names{"PAUSE"}));
    release(K::ESCAPE);

    // The key to add comes before the key to remove. The new input must also take over the trigger
    // that back uses, so that ESCAPE fires in the frame of the press and not for as long as it is
    // held.
    c->replaceBinding(Control::BACK, Device::Keys(), K::ESCAPE, K::BACKSPACE);
    EXPECT_EQ(c->getInputsFor(Control::BACK, Device::Keys()), (std::vector<int>{K::X, K::ESCAPE}));
    EXPECT_EQ(c->_back->inputs.back()->trigger, FlxInputState::JUST_PRESSED);
    // Replacing a key by itself and calling without keys both leave the bindings as they were. Q
    // is not bound to back, and the first call must not add it.
    c->replaceBinding(Control::BACK, Device::Keys(), K::Q, K::Q);
    c->replaceBinding(Control::BACK, Device::Keys());
    EXPECT_EQ(c->getInputsFor(Control::BACK, Device::Keys()), (std::vector<int>{K::X, K::ESCAPE}));

    // Neither binding NONE nor unbinding a key that the control lacks changes anything, so R
    // remains.
    c->bindKeys(Control::RESET, {K::NONE});
    c->unbindKeys(Control::RESET, {K::NONE, K::Q});
    EXPECT_EQ(c->getInputsFor(Control::RESET, Device::Keys()), (std::vector<int>{K::R}));
}

TEST_F(ControlsGame, ApplyingASchemeClearsKeysButNeverPads) {
    Controls c("p", KeyboardScheme::Solo());
    c.addDefaultGamepad(0);
    c.bindKeys(Control::NOTE_LEFT, {K::J});
    // With false as second argument the old keys are not cleared first, so the scheme's keys are
    // added to the ones present and W, UP appears twice. The default clears first, which also
    // removes the J bound by hand to NOTE_LEFT.
    c.setKeyboardScheme(KeyboardScheme::Solo(), false);
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys()), (std::vector<int>{K::W, K::UP, K::W, K::UP}));
    c.setKeyboardScheme(KeyboardScheme::Solo());
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys()), (std::vector<int>{K::W, K::UP}));
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Keys()), (std::vector<int>{K::A, K::LEFT}));
    c.setKeyboardScheme(KeyboardScheme::Custom());
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Custom());
    for (auto& a : c.digitalActions)
        EXPECT_EQ(countDevice(a, FlxInputDevice::KEYBOARD), 0) << a->name;
    c.setKeyboardScheme(KeyboardScheme::Solo());
    // Removing the keyboard as a device also sets the scheme back to None, whereas applying Custom
    // clears the keys and records Custom.
    c.removeDevice(Device::Keys());
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None());
    int pads = 0;
    for (auto& a : c.digitalActions) {
        EXPECT_EQ(countDevice(a, FlxInputDevice::KEYBOARD), 0) << a->name;
        pads += countDevice(a, FlxInputDevice::GAMEPAD);
    }
    // The pad bindings outlive all the scheme changes: eight directions with three actions and two
    // buttons each make 48, and accept, back, pause and reset add one button each, 52 in all.
    EXPECT_EQ(pads, 8 * 3 * 2 + 4);
    c.bindKeys(Control::ACCEPT, {K::ENTER});
    c.removeKeyboard();
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)), (std::vector<int>{P::A}));
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Keys()).empty());
}

// None is neutral on either side, and any two other schemes give Custom, even Solo with Solo. The
// merge changes the recorded scheme alone and binds no keys, which the empty accept action shows.
TEST(Controls, MergingSchemes) {
    struct Case {
        KeyboardScheme mine, merged, result;
    } cases[] = {
        {KeyboardScheme::None(), KeyboardScheme::None(), KeyboardScheme::None()},
        {KeyboardScheme::Solo(), KeyboardScheme::None(), KeyboardScheme::Solo()},
        {KeyboardScheme::None(), KeyboardScheme::Solo(), KeyboardScheme::Solo()},
        {KeyboardScheme::None(), KeyboardScheme::Duo(false), KeyboardScheme::Duo(false)},
        {KeyboardScheme::Solo(), KeyboardScheme::Solo(), KeyboardScheme::Custom()},
        {KeyboardScheme::Duo(true), KeyboardScheme::Duo(false), KeyboardScheme::Custom()},
    };
    for (auto& c : cases) {
        Controls set("p");
        set.keyboardScheme = c.mine;
        set.mergeKeyboardScheme(c.merged);
        EXPECT_EQ(set.keyboardScheme, c.result) << c.mine.name() << " + " << c.merged.name();
        EXPECT_TRUE(set._accept->inputs.empty());
    }
}

// The number of parameters must fit the scheme: Duo needs its one flag and None accepts none. A
// wrong count throws, as does an unknown name.
TEST(Controls, KeyboardSchemesByName) {
    EXPECT_EQ(KeyboardScheme::createByName("Duo", {Dynamic(true)}), KeyboardScheme::Duo(true));
    EXPECT_EQ(KeyboardScheme::createByName("Solo", {}), KeyboardScheme::Solo());
    EXPECT_EQ(KeyboardScheme::createByName("Custom", {}).index(), 3);
    EXPECT_THROW(KeyboardScheme::createByName("Duo", {}), std::invalid_argument);
    EXPECT_THROW(KeyboardScheme::createByName("None", {Dynamic(1)}), std::invalid_argument);
    EXPECT_THROW(KeyboardScheme::createByName("Trio", {}), std::invalid_argument);
}

// The text comes from the first input of an action, in square brackets for a key and in round ones
// for a pad button. Accept got its keys before the pad was added, so it shows [SPACE], while pause
// has just the button.
TEST(Controls, DisplayTextOfTheFirstBinding) {
    Controls c("p");
    c.bindKeys(Control::ACCEPT, {K::SPACE, K::ENTER});
    c.addDefaultGamepad(0);
    EXPECT_EQ(Controls::getDialogueName(c._accept), "[SPACE]");
    EXPECT_EQ(Controls::getDialogueName(c._pause), "(START)");
    EXPECT_EQ(c.getDialogueNameFromToken("back"), "(B)");
    EXPECT_EQ(c.getDialogueNameFromToken("note_left"), "(DPAD_LEFT)");
    EXPECT_THROW(c.getDialogueNameFromToken("jump"), std::invalid_argument);
    c._reset->inputs.clear();
    // A key code without a name gives the text null inside the brackets instead of an error.
    c._reset->addKey(300, FlxInputState::JUST_PRESSED);
    EXPECT_EQ(Controls::getDialogueName(c._reset), "[null]");
    // An input from a device that is neither keyboard nor pad. It goes in at the front of the list
    // because later inputs are not looked at, and the name lookup must then throw with the device
    // in its message.
    struct Mouse : FlxActionInputDigital {
        Mouse() : FlxActionInputDigital(FlxInputDevice::MOUSE, 0, 2, 0) {}
        bool check() const override { return false; }
    };
    c._back->inputs.insert(c._back->inputs.begin(), std::make_shared<Mouse>());
    try {
        Controls::getDialogueName(c._back);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unhandled device: MOUSE");
    }
    // An action without inputs gives an empty text, so the first element must not be read before
    // the list is known to have one.
    EXPECT_EQ(Controls::getDialogueName(std::make_shared<FlxActionDigital>("empty")), "");
}

TEST(Controls, DefaultPadButtonsAndTheirRemoval) {
    Controls c("p");
    c.addDefaultGamepad(0);
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    for (auto& a : {c._ui_up, c._ui_upP, c._ui_upR, c._note_up, c._note_upP, c._note_upR}) {
        ASSERT_EQ(a->inputs.size(), 2u) << a->name;
        EXPECT_EQ(a->inputs[0]->inputID, P::DPAD_UP);
        EXPECT_EQ(a->inputs[1]->inputID, P::LEFT_STICK_DIGITAL_UP);
        EXPECT_EQ(a->inputs[0]->deviceID, 0);
    }
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)), (std::vector<int>{P::A}));
    EXPECT_EQ(c.getInputsFor(Control::BACK, Device::Gamepad(0)), (std::vector<int>{P::B}));
    EXPECT_EQ(c.getInputsFor(Control::PAUSE, Device::Gamepad(0)), (std::vector<int>{P::START}));
    EXPECT_EQ(c.getInputsFor(Control::RESET, Device::Gamepad(0)), (std::vector<int>{P::Y}));
    // Joins the button ids of the whole default table in its own order, so that a changed id, a
    // moved row or an added button all fail this one comparison.
    std::vector<int> flat;
    for (auto& [control, ids] : Controls::defaultGamepadButtons())
        flat.insert(flat.end(), ids.begin(), ids.end());
    EXPECT_THAT(
        flat, ElementsAreArray({0, 1, 11, 34, 12, 36, 13, 37, 14, 35, 11, 34, 12, 36, 13, 37, 14, 35, 7, 3}));

    c.bindKeys(Control::UI_LEFT, {K::A, K::LEFT});
    EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::Keys()), (std::vector<int>{K::A, K::LEFT}));
    EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::Gamepad(0)), (std::vector<int>{P::DPAD_LEFT, 37}));
    EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::Gamepad(-2)), (std::vector<int>{K::A, K::LEFT}))
        << "the device kind is not tested";
    // The third argument is a list to append to: the 9 passed in stays at the front and the keys
    // found follow it.
    EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::Keys(), {9}), (std::vector<int>{9, K::A, K::LEFT}));

    // Adding the same pad again is not filtered out: its id is listed twice and UI_UP has 2 * 2 =
    // 4 inputs per action.
    c.addDefaultGamepad(0);
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 0}));
    EXPECT_EQ(c._ui_up->inputs.size(), 4u);
    // Here -1 stands for any pad, so the DPAD_UP inputs of pad 0 go as well, both copies, from the
    // held, press and release actions. NOTE_UP uses the same button but keeps its four inputs,
    // because the menu and note actions are separate.
    c.unbindButtons(Control::UI_UP, -1, {P::DPAD_UP});
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(0)), (std::vector<int>{34, 34}));
    EXPECT_EQ(c._ui_upR->inputs.size(), 2u);
    EXPECT_EQ(c._note_up->inputs.size(), 4u);
    c.removeGamepad(0);
    // Removing a pad drops all its inputs but one entry of its id, so {0, 0} becomes {0}. The list
    // can thus name a pad that has no bindings left.
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    for (auto& a : c.digitalActions)
        EXPECT_EQ(countDevice(a, FlxInputDevice::GAMEPAD), 0) << a->name;
    EXPECT_EQ(c._ui_left->inputs.size(), 2u) << "keys stay";

    c.addDefaultGamepad(1);
    // Unlike NONE for keys, a button id of -1 is not skipped but bound like any other.
    c.bindButtons(Control::ACCEPT, 2, {-1});
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(2)), (std::vector<int>{-1}));
    c.removeGamepad();
    // Called without an id it removes the button inputs of all pads, here 1 and 2, and leaves the
    // list of ids as it is.
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 1}));
    for (auto& a : c.digitalActions)
        EXPECT_EQ(countDevice(a, FlxInputDevice::GAMEPAD), 0) << a->name;
}

// The two sets hold pointers to the same input objects, so equal input lists here mean shared
// objects and not equal copies.
TEST_F(ControlsGame, CopyingBindingsSharesTheInputs) {
    Controls source("a", KeyboardScheme::Solo());
    source.addDefaultGamepad(0);
    source.addDefaultGamepad(1);
    source.addDefaultGamepad(0);
    Controls copy("b");
    copy.copyFrom(source);
    for (auto& a : source.digitalActions)
        EXPECT_EQ(copy.byName.at(a->name)->inputs, a->inputs) << a->name;
    // Pad 0 was added twice to the source, yet the copy lists each id once, in the order of first
    // appearance.
    EXPECT_EQ(copy.gamepadsAdded, (std::vector<int>{0, 1}));
    EXPECT_EQ(copy.keyboardScheme, KeyboardScheme::Solo());
    // Inputs that are already there are not added again, but the scheme is still merged, and Solo
    // with Solo becomes Custom. Copying a set onto itself must not make its lists grow either.
    copy.copyFrom(source);
    EXPECT_EQ(copy._accept->inputs.size(), source._accept->inputs.size());
    EXPECT_EQ(copy.keyboardScheme, KeyboardScheme::Custom());
    copy.copyFrom(copy);
    EXPECT_EQ(copy._accept->inputs.size(), source._accept->inputs.size());

    Controls pad1("c");
    // A device filter limits everything that is copied: the inputs of pad 1, its id in the list,
    // and no scheme, since that belongs to the keyboard.
    pad1.copyFrom(source, Device::Gamepad(1));
    EXPECT_EQ(pad1.getInputsFor(Control::ACCEPT, Device::Gamepad(1)), (std::vector<int>{P::A}));
    EXPECT_EQ(pad1._accept->inputs.size(), 1u);
    EXPECT_EQ(pad1.gamepadsAdded, (std::vector<int>{1}));
    EXPECT_EQ(pad1.keyboardScheme, KeyboardScheme::None());
    Controls keys("d");
    source.copyTo(keys, Device::Keys());
    EXPECT_EQ(keys.getInputsFor(Control::ACCEPT, Device::Keys()),
              (std::vector<int>{K::Z, K::SPACE, K::ENTER}));
    EXPECT_EQ(keys._accept->inputs.size(), 3u);
    EXPECT_TRUE(keys.gamepadsAdded.empty());
    EXPECT_EQ(keys.keyboardScheme, KeyboardScheme::Solo());

    // A shared key input unbound from one set no longer fires in the other.
    press(K::Z);
    EXPECT_TRUE(keys.ACCEPT());
    release(K::Z);
    source.unbindKeys(Control::ACCEPT, {K::Z});
    press(K::Z);
    EXPECT_FALSE(keys.ACCEPT());
    EXPECT_FALSE(copy.ACCEPT());
    // Unbinding Z ended that one shared input. The input for SPACE is a separate object and still
    // fires in the set that borrowed it.
    press(K::SPACE);
    EXPECT_TRUE(keys.ACCEPT());
}

TEST_F(ControlsGame, PlayerSlotsFollowTheConnectedPads) {
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(p1()->name, "player0");
    EXPECT_EQ(p1()->keyboardScheme, KeyboardScheme::Solo());
    EXPECT_TRUE(p1()->gamepadsAdded.empty());
    auto first = p1();

    // The 40 is the platform's id for the pad. The game gives its own ids by free slot, so this
    // pad becomes 0, and that is the id the bindings use.
    padEvent(PlatformEvent::Type::PadAdded, 40);
    frame();
    PlayerSettings::init();
    EXPECT_EQ(p1(), first) << "the slot stays";
    EXPECT_EQ(p1()->gamepadsAdded, (std::vector<int>{0}));
    auto pad0 = FlxG::gamepads.getByID(0);
    pad0->pressButton(P::DPAD_UP);
    frame();
    EXPECT_EQ(firing(*p1()), (Names{"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}));
    pad0->releaseButton(P::DPAD_UP);
    pad0->pressButton(P::A);
    frame();
    EXPECT_EQ(firing(*p1()), (Names{"UI_UP_R", "NOTE_UP_R", "ACCEPT"}));
    pad0->releaseButton(P::A);
    // Pushing the stick fully left acts like a button, with the same held, press and release
    // stages as the D-pad. It is centred again afterwards so that it does not hold UI_LEFT during
    // the checks on player two.
    pad0->setAxis(FlxGamepadAxis::LEFT_X, -1);
    frame();
    EXPECT_EQ(firing(*p1()), (Names{"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}));
    pad0->setAxis(FlxGamepadAxis::LEFT_X, 0);
    frame();

    padEvent(PlatformEvent::Type::PadAdded, 41);
    frame();
    PlayerSettings::init();
    ASSERT_NE(PlayerSettings::player2, nullptr);
    auto p2 = PlayerSettings::player2->controls;
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
    EXPECT_EQ(PlayerSettings::player2->id, 1);
    EXPECT_EQ(p2->name, "player1");
    EXPECT_EQ(p2->keyboardScheme, KeyboardScheme::None());
    EXPECT_EQ(p2->gamepadsAdded, (std::vector<int>{1}));
    // Each init call adds pad 0 to player one again, so after two calls with that pad the id is
    // listed twice and pause has three keys and two START inputs. Player two gets pad 1 and no
    // scheme.
    EXPECT_EQ(p1()->gamepadsAdded, (std::vector<int>{0, 0}));
    EXPECT_EQ(p1()->_pause->inputs.size(), 3u + 2u);

    auto pad1 = FlxG::gamepads.getByID(1);
    pad1->pressButton(P::START);
    frame();
    EXPECT_EQ(firing(*p2), (Names{"PAUSE"}));
    EXPECT_TRUE(firing(*p1()).empty()) << "the second pad is player two's alone";
    pad1->releaseButton(P::START);
    press(K::ENTER);
    EXPECT_EQ(firing(*p1()), (Names{"ACCEPT", "PAUSE"}));
    EXPECT_TRUE(firing(*p2).empty()) << "player two has no keys";
    release(K::ENTER);

    PlayerSettings::reset();
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    PlayerSettings::init();
    // The local pointer keeps the old set alive, so a new set cannot get the same address and the
    // comparison does prove a new object. Built afresh, it has pad 0 bound once.
    EXPECT_NE(p1(), first);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
    EXPECT_EQ(p1()->gamepadsAdded, (std::vector<int>{0}));
    EXPECT_EQ(p1()->_pause->inputs.size(), 3u + 1u);
}

TEST_F(ControlsGame, UnpluggingTheFirstOfTwoPadsDoesNotEndTheGame) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    padEvent(PlatformEvent::Type::PadAdded, 50);
    padEvent(PlatformEvent::Type::PadAdded, 51);
    frame();
    PlayerSettings::init();
    auto p2 = PlayerSettings::player2->controls;

    padEvent(PlatformEvent::Type::PadRemoved, 50);
    frame();
    // The pad that stays keeps its id 1, so one pad is active while the lookup for id 0 gives
    // null. This is the state that init has to survive.
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    ASSERT_EQ(FlxG::gamepads.getByID(0), nullptr);
    EXPECT_NO_THROW(PlayerSettings::init());
    // The sink writes to a local vector through a reference, so it must be detached before the
    // test ends. ElementsAre with one matcher then demands exactly one line, which means the first
    // init traced nothing.
    setTraceSink(nullptr);
    EXPECT_THAT(lines, ElementsAre(::testing::HasSubstr("Unexpected null gamepad. id:0")));
    EXPECT_EQ(p1()->gamepadsAdded, (std::vector<int>{0})) << "nothing new bound for the missing pad";

    FlxG::gamepads.getByID(1)->pressButton(P::B);
    frame();
    EXPECT_EQ(firing(*p2), (Names{"BACK"})) << "the pad that stayed keeps working";
    EXPECT_TRUE(firing(*p1()).empty());

    // Plugged back in, it takes the empty slot and player one's earlier bindings answer it.
    padEvent(PlatformEvent::Type::PadAdded, 52);
    // No init follows. The bindings store the pad id 0 and not the pad itself, so a new pad in
    // that slot, although the platform calls it 52, drives player one at once.
    frame();
    FlxG::gamepads.getByID(0)->pressButton(P::DPAD_RIGHT);
    frame();
    EXPECT_EQ(firing(*p1()), (Names{"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}));
}

// Codes without a name give the same dashes as an unbound place, so 300 and 1000 look like -1 on
// the page.
TEST(InputFormatter, KeyLabels) {
    struct Case {
        int code;
        const char* label;
    } cases[] = {
        {-1, "---"},    {0, "---"},     {300, "---"},  {1000, "---"},      {-2, "Any"},    {8, "BckSpc"},
        {17, "Ctrl"},   {18, "Alt"},    {20, "Caps"},  {33, "PgUp"},       {34, "PgDown"}, {48, "0"},
        {55, "7"},      {57, "9"},      {96, "#0"},    {105, "#9"},        {106, "#*"},    {107, "#+"},
        {109, "#-"},    {110, "#."},    {186, ";"},    {188, ","},         {190, "."},     {192, "`"},
        {219, "["},     {221, "]"},     {222, "'"},    {301, "PrtScrn"},   {65, "A"},      {90, "Z"},
        {38, "Up"},     {40, "Down"},   {37, "Left"},  {39, "Right"},      {32, "Space"},  {13, "Enter"},
        {27, "Escape"}, {9, "Tab"},     {16, "Shift"}, {36, "Home"},       {35, "End"},    {45, "Insert"},
        {46, "Delete"}, {189, "Minus"}, {187, "Plus"}, {220, "Backslash"}, {191, "Slash"}, {112, "F1"},
        {116, "F5"},    {123, "F12"},
    };
    for (auto& c : cases)
        EXPECT_EQ(InputFormatter::getKeyName(c.code), c.label) << c.code;
    // The default table's rows as the key-binding page shows them.
    std::vector<std::string> shown;
    // Each control has two places in the default table. Skipping 16 entries passes the eight
    // directions and leaves reset, accept, back and pause, where the dashes are the empty second
    // place of reset.
    for (int k : ClientPrefs::defaultKeys)
        shown.push_back(InputFormatter::getKeyName(k));
    EXPECT_THAT(std::vector<std::string>(shown.begin() + 16, shown.end()),
                ElementsAre("R", "---", "Space", "Enter", "BckSpc", "Escape", "Enter", "Escape"));
}
