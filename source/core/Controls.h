#pragma once
// The game's input vocabulary: 28 digital actions (menu directions, note lanes, accept, back, pause,
// reset) read through read-only flags, and the twelve bindable controls above them. Binding a key or a pad
// button to a control adds it to every action the control drives, each with the trigger state that action
// needs: a direction's held action fires while the key is down, its press action in the frame it goes
// down, its release action in the frame it comes up.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/FlxAction.h"

class Dynamic;

enum class Control : int {
    UI_UP,
    UI_LEFT,
    UI_RIGHT,
    UI_DOWN,
    NOTE_UP,
    NOTE_LEFT,
    NOTE_RIGHT,
    NOTE_DOWN,
    RESET,
    ACCEPT,
    BACK,
    PAUSE,
};
inline constexpr int CONTROL_COUNT = 12;

// "UI_UP", ..., "PAUSE"; "" for a value outside the twelve.
const char* toString(Control c);
// By the exact name; nothing for an unknown name.
std::optional<Control> controlByName(std::string_view name);

// The device an operation is restricted to: the keyboard, or the gamepad with a given id (-1 standing for
// every pad where an operation says so).
struct Device {
    enum class Kind : int8_t { Keys, Gamepad };
    Kind kind = Kind::Keys;
    int id = 0;

    static Device Keys() { return {Kind::Keys, 0}; }
    static Device Gamepad(int id) { return {Kind::Gamepad, id}; }
    int index() const { return static_cast<int>(kind); }
    const char* name() const { return kind == Kind::Keys ? "Keys" : "Gamepad"; }
    bool operator==(const Device&) const = default;
};

// A default keyboard layout for one player's action set. Duo splits the keyboard between two players:
// true takes the left-hand table, false the right-hand one.
struct KeyboardScheme {
    enum class Kind : int8_t { Solo, Duo, None, Custom };
    Kind kind = Kind::None;
    bool first = false; // Duo's argument

    static KeyboardScheme Solo() { return {Kind::Solo, false}; }
    static KeyboardScheme Duo(bool first) { return {Kind::Duo, first}; }
    static KeyboardScheme None() { return {Kind::None, false}; }
    static KeyboardScheme Custom() { return {Kind::Custom, false}; }
    int index() const { return static_cast<int>(kind); }
    const char* name() const;
    bool operator==(const KeyboardScheme&) const = default;

    // For callers by name: "Duo" takes exactly one argument, the others none; anything else throws
    // std::invalid_argument.
    static KeyboardScheme createByName(std::string_view name, const std::vector<Dynamic>& args);
};

// Buttons per control, bound in the order given.
using GamepadBindings = std::vector<std::pair<Control, std::vector<int>>>;

// Flag, action field and action name, in declaration order.
#define CONTROLS_ACTIONS(ENTRY)                                                                              \
    ENTRY(UI_UP, _ui_up, "ui_up")                                                                            \
    ENTRY(UI_LEFT, _ui_left, "ui_left")                                                                      \
    ENTRY(UI_RIGHT, _ui_right, "ui_right")                                                                   \
    ENTRY(UI_DOWN, _ui_down, "ui_down")                                                                      \
    ENTRY(UI_UP_P, _ui_upP, "ui_up-press")                                                                   \
    ENTRY(UI_LEFT_P, _ui_leftP, "ui_left-press")                                                             \
    ENTRY(UI_RIGHT_P, _ui_rightP, "ui_right-press")                                                          \
    ENTRY(UI_DOWN_P, _ui_downP, "ui_down-press")                                                             \
    ENTRY(UI_UP_R, _ui_upR, "ui_up-release")                                                                 \
    ENTRY(UI_LEFT_R, _ui_leftR, "ui_left-release")                                                           \
    ENTRY(UI_RIGHT_R, _ui_rightR, "ui_right-release")                                                        \
    ENTRY(UI_DOWN_R, _ui_downR, "ui_down-release")                                                           \
    ENTRY(NOTE_UP, _note_up, "note_up")                                                                      \
    ENTRY(NOTE_LEFT, _note_left, "note_left")                                                                \
    ENTRY(NOTE_RIGHT, _note_right, "note_right")                                                             \
    ENTRY(NOTE_DOWN, _note_down, "note_down")                                                                \
    ENTRY(NOTE_UP_P, _note_upP, "note_up-press")                                                             \
    ENTRY(NOTE_LEFT_P, _note_leftP, "note_left-press")                                                       \
    ENTRY(NOTE_RIGHT_P, _note_rightP, "note_right-press")                                                    \
    ENTRY(NOTE_DOWN_P, _note_downP, "note_down-press")                                                       \
    ENTRY(NOTE_UP_R, _note_upR, "note_up-release")                                                           \
    ENTRY(NOTE_LEFT_R, _note_leftR, "note_left-release")                                                     \
    ENTRY(NOTE_RIGHT_R, _note_rightR, "note_right-release")                                                  \
    ENTRY(NOTE_DOWN_R, _note_downR, "note_down-release")                                                     \
    ENTRY(ACCEPT, _accept, "accept")                                                                         \
    ENTRY(BACK, _back, "back")                                                                               \
    ENTRY(PAUSE, _pause, "pause")                                                                            \
    ENTRY(RESET, _reset, "reset")

class Controls : public FlxActionSet {
public:
    using Action = std::shared_ptr<FlxActionDigital>;
    using BoundFn = std::function<void(const Action& action, int trigger)>;

    explicit Controls(std::string name, KeyboardScheme scheme = KeyboardScheme::None());
    const char* className() const override { return "Controls"; }

#define CONTROLS_FIELD(flag, field, actionName) Action field;
    CONTROLS_ACTIONS(CONTROLS_FIELD)
#undef CONTROLS_FIELD
    std::map<std::string, Action> byName;
    // Ids of the pads given to this set, in the order given; an id may repeat.
    std::vector<int> gamepadsAdded;
    // The scheme the keyboard bindings came from; Custom once another set's bindings were merged in.
    KeyboardScheme keyboardScheme;

    // The flags: each asks its action whether it fires this frame. `controls->ACCEPT()` reads like the
    // property it is; get_ACCEPT() is the same getter under its by-name form.
#define CONTROLS_FLAG(flag, field, actionName)                                                               \
    bool flag() const {                                                                                      \
        return field->check();                                                                               \
    }                                                                                                        \
    bool get_##flag() const {                                                                                \
        return field->check();                                                                               \
    }
    CONTROLS_ACTIONS(CONTROLS_FLAG)
#undef CONTROLS_FLAG

    // A flag by its name ("NOTE_LEFT_P"); nothing for a name that is no flag.
    std::optional<bool> getFlag(std::string_view flagName) const;

    void update() override;

    // Each (action, trigger state) pair a control drives: a direction's held, press and release actions
    // with 1, 2 and -1; the other four controls' one action with 2. Nothing for a value outside the twelve.
    void forEachBound(Control control, const BoundFn& fn) const;
    // The held action of a direction, the one action of the others; null outside the twelve.
    Action getActionFromControl(Control control) const;
    // check() of the action under that name ("ui_up-press", "accept"); false for an unknown name.
    bool checkByName(std::string_view actionName) const;

    // Keys go onto every action of the control, NONE skipped, without looking for keys already bound: a
    // key bound twice has two inputs and fires as before.
    void bindKeys(Control control, const std::vector<int>& keys);
    // Removes every input of those keys from the control's actions, copies included.
    void unbindKeys(Control control, const std::vector<int>& keys);
    // Every keyboard input of every action; pad inputs and keyboardScheme stay.
    void removeKeyboard();
    // After another set's bindings were merged in: None merges nothing, a set without a scheme takes the
    // other's, and any other mix becomes Custom.
    void mergeKeyboardScheme(KeyboardScheme scheme);
    // Records the scheme and binds its table, after clearing the keyboard inputs unless reset is false.
    void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);

    // "[SPACE]" for a key, "(START)" for a pad button: the first binding of the action. Throws
    // std::runtime_error("unhandled device: ...") for another kind of device; "" for an action without
    // bindings.
    static std::string getDialogueName(const Action& action);
    // getDialogueName of the plain action of the control named by the upper-cased token; throws
    // std::invalid_argument for a token that names no control.
    std::string getDialogueNameFromToken(std::string_view token) const;

    // Pads. None of these checks that the pad is connected or the buttons exist.
    void addDefaultGamepad(int id);
    void addGamepad(int id, const GamepadBindings& buttons);
    void addGamepadLiteral(int id, const GamepadBindings& buttons) {
        addGamepad(id, buttons);
    }
    // Unlike keys, no button id is skipped.
    void bindButtons(Control control, int id, const std::vector<int>& buttons);
    void unbindButtons(Control control, int id, const std::vector<int>& buttons);
    // That pad's inputs, or every pad input with -1; then the first entry of gamepadsAdded equal to id.
    void removeGamepad(int id = -1);
    // The ids bound to the control's plain action for the device, appended to `list`: key codes for Keys,
    // the input ids whose device id equals the pad's for Gamepad.
    std::vector<int> getInputsFor(Control control, const Device& device, std::vector<int> list = {}) const;
    // Removes one binding, then adds another; nothing when the two are equal (or both absent).
    void replaceBinding(Control control, const Device& device, std::optional<int> toAdd = std::nullopt,
                        std::optional<int> toRemove = std::nullopt);
    // Adds the other set's very input objects (all, or one device's), then merges its pad ids or scheme.
    void copyFrom(const Controls& other, std::optional<Device> device = std::nullopt);
    void copyTo(Controls& other, std::optional<Device> device = std::nullopt) const {
        other.copyFrom(*this, device);
    }
    void removeDevice(const Device& device);

    static void addKeys(const Action& action, const std::vector<int>& keys, int trigger);
    static void removeKeys(const Action& action, const std::vector<int>& keys);
    static void addButtons(const Action& action, const std::vector<int>& buttons, int trigger, int id);
    static void removeButtons(const Action& action, int id, const std::vector<int>& buttons);
    // A pad input of that pad (or of any pad, for -1).
    static bool isGamepad(const FlxActionInputPtr& input, int id);
    static bool isDevice(const FlxActionInputPtr& input, const Device& device);
    // Registers an action manager with the input system; the actions here do not need one.
    static void init();

    // The default pad buttons, one row per control.
    static const GamepadBindings& defaultGamepadButtons();
    // A scheme's key table as bound, one row per control in binding order; empty for None and Custom.
    static std::vector<std::pair<Control, std::vector<int>>> schemeKeys(KeyboardScheme scheme);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectControls();
