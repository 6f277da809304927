/*
 * Maps the game's abstract controls to digital actions, and binds keyboard keys and gamepad
 * buttons to those actions. A Controls object makes its actions from the CONTROLS_ACTIONS list,
 * indexes them by name, then binds a keyboard scheme. Binding by control goes through
 * forEachBound, which uses boundActions to spread one control over its held, press and release
 * actions, and the static add and remove helpers then edit each action's inputs. keyboardScheme
 * and gamepadsAdded only record what was bound, so they must be updated alongside the inputs. The
 * last part converts script values and registers the same operations by name.
 */
#include "core/Controls.h"

#include <algorithm>
#include <stdexcept>

#include "platform/app/FlxG.h"
#include "platform/input/FlxKey.h"
#include "platform/input/GamepadManager.h"
#include "platform/util/Dynamic.h"
#include "platform/util/StringTools.h"

namespace {

// The position in this array is the enum value, because toString and controlByName cast between
// index and Control. The order here and in the enum must change together, or controls answer to
// each other's names.
constexpr const char* controlNames[CONTROL_COUNT] = {"UI_UP",   "UI_LEFT",   "UI_RIGHT",   "UI_DOWN",
                                                     "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                                                     "RESET",   "ACCEPT",    "BACK",       "PAUSE"};

using Field = Controls::Action Controls::*;

// One action a control drives and the input state that fires it. The field is a member pointer, so
// the same list serves any Controls object.
struct Bound {
    Field field;
    int trigger;
};

struct FlagEntry {
    const char* flag;
    Field field;
};

// The macro turns each flag of CONTROLS_ACTIONS into its own text, so getFlag knows every action
// in that list without a second table to maintain.
constexpr FlagEntry flagTable[] = {
#define CONTROLS_FLAG_ENTRY(flag, field, actionName) {#flag, &Controls::field},
    CONTROLS_ACTIONS(CONTROLS_FLAG_ENTRY)
#undef CONTROLS_FLAG_ENTRY
};

// The actions a control drives, in order: held, press, release for a direction.
std::vector<Bound> boundActions(Control c) {
    constexpr int held = FlxInputState::PRESSED, press = FlxInputState::JUST_PRESSED,
                  release = FlxInputState::JUST_RELEASED;
    switch (c) {
    case Control::UI_UP:
        return {{&Controls::_ui_up, held}, {&Controls::_ui_upP, press}, {&Controls::_ui_upR, release}};
    case Control::UI_LEFT:
        return {{&Controls::_ui_left, held}, {&Controls::_ui_leftP, press}, {&Controls::_ui_leftR, release}};
    case Control::UI_RIGHT:
        return {
            {&Controls::_ui_right, held}, {&Controls::_ui_rightP, press}, {&Controls::_ui_rightR, release}};
    case Control::UI_DOWN:
        return {{&Controls::_ui_down, held}, {&Controls::_ui_downP, press}, {&Controls::_ui_downR, release}};
    case Control::NOTE_UP:
        return {{&Controls::_note_up, held}, {&Controls::_note_upP, press}, {&Controls::_note_upR, release}};
    case Control::NOTE_LEFT:
        return {{&Controls::_note_left, held},
                {&Controls::_note_leftP, press},
                {&Controls::_note_leftR, release}};
    case Control::NOTE_RIGHT:
        return {{&Controls::_note_right, held},
                {&Controls::_note_rightP, press},
                {&Controls::_note_rightR, release}};
    case Control::NOTE_DOWN:
        return {{&Controls::_note_down, held},
                {&Controls::_note_downP, press},
                {&Controls::_note_downR, release}};
    // The four controls from here on have a single action that fires on the press, so holding or
    // releasing them drives nothing.
    case Control::RESET:
        return {{&Controls::_reset, press}};
    case Control::ACCEPT:
        return {{&Controls::_accept, press}};
    case Control::BACK:
        return {{&Controls::_back, press}};
    case Control::PAUSE:
        return {{&Controls::_pause, press}};
    }
    // Reached only by a value outside the enum. The empty list makes forEachBound do nothing and
    // getActionFromControl return null.
    return {};
}

// Removes, from the last input to the first, every input the test picks, destroying it.
template <typename Pred> void removeInputs(const Controls::Action& action, Pred pick) {
    if (!action) return;
    // Walking backwards means a removal shifts only entries already visited. With three inputs the
    // indices are 2, 1, 0; with none the test fails at once, before the unsigned index could be
    // used after wrapping.
    for (size_t i = action->inputs.size(); i-- > 0;) {
        auto input = action->inputs[i];
        if (input && pick(input)) action->remove(input, true);
    }
}

bool contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

const char* toString(Control c) {
    int i = static_cast<int>(c);
    // A number cast to Control may lie outside the table; it gives an empty string rather than a
    // read past the end.
    return i >= 0 && i < CONTROL_COUNT ? controlNames[i] : "";
}

// The match is exact, including case, so a caller with free-form text must upper-case it first, as
// getDialogueNameFromToken does.
std::optional<Control> controlByName(std::string_view name) {
    for (int i = 0; i < CONTROL_COUNT; ++i)
        if (name == controlNames[i]) return static_cast<Control>(i);
    return std::nullopt;
}

const char* KeyboardScheme::name() const {
    switch (kind) {
    case Kind::Solo:
        return "Solo";
    case Kind::Duo:
        return "Duo";
    case Kind::None:
        return "None";
    case Kind::Custom:
        return "Custom";
    }
    return "None";
}

// Builds a scheme from its name and a list of constructor arguments. Both an unknown name and a
// wrong number of arguments throw std::invalid_argument, so a caller never gets a substitute
// scheme.
KeyboardScheme KeyboardScheme::createByName(std::string_view name, const std::vector<Dynamic>& args) {
    auto expect = [&](size_t n) {
        if (args.size() != n)
            throw std::invalid_argument("KeyboardScheme." + std::string(name) + " takes " +
                                        std::to_string(n) + (n == 1 ? " argument" : " arguments"));
    };
    if (name == "Duo") {
        expect(1);
        return Duo(args[0].asBool());
    }
    // The comma operator runs the argument check first and returns the scheme only if that did not
    // throw.
    if (name == "Solo") return expect(0), Solo();
    if (name == "None") return expect(0), None();
    if (name == "Custom") return expect(0), Custom();
    throw std::invalid_argument("KeyboardScheme has no value " + std::string(name));
}

// The order matters: the actions must exist before they are added to the set, be in the set before
// byName is filled from digitalActions, and be in place before the scheme binds keys to them.
Controls::Controls(std::string name_, KeyboardScheme scheme) : FlxActionSet(std::move(name_)) {
    keyboardScheme = KeyboardScheme::None();
#define CONTROLS_MAKE(flag, field, actionName) field = std::make_shared<FlxActionDigital>(actionName);
    CONTROLS_ACTIONS(CONTROLS_MAKE)
#undef CONTROLS_MAKE
#define CONTROLS_ADD(flag, field, actionName) add(field);
    CONTROLS_ACTIONS(CONTROLS_ADD)
#undef CONTROLS_ADD
    for (auto& a : digitalActions)
        byName[a->name] = a;
    // No reset is needed, since the new actions have no keyboard inputs yet.
    setKeyboardScheme(scheme, false);
}

// An empty result means no such flag, which lets a caller tell an unknown name from a known flag
// that is false. A known flag whose action is null reads as false.
std::optional<bool> Controls::getFlag(std::string_view flagName) const {
    for (auto& e : flagTable)
        if (flagName == e.flag) {
            auto& action = this->*e.field;
            return action ? action->check() : false;
        }
    return std::nullopt;
}

void Controls::update() {
    FlxActionSet::update();
}

// Calls fn for each action of the control with its trigger. UI_UP gives three calls, on _ui_up
// with PRESSED, _ui_upP with JUST_PRESSED and _ui_upR with JUST_RELEASED; ACCEPT gives one.
void Controls::forEachBound(Control control, const BoundFn& fn) const {
    for (auto& b : boundActions(control))
        fn(this->*b.field, b.trigger);
}

// The front entry is the held action for a direction and the only action for the rest. Binding by
// control gives all of its actions the same keys, so this one can stand for them when bindings are
// listed.
Controls::Action Controls::getActionFromControl(Control control) const {
    auto bound = boundActions(control);
    return bound.empty() ? nullptr : this->*bound.front().field;
}

// Looks up the action's own name, not the flag name that getFlag takes. An unknown name reads as
// not active.
bool Controls::checkByName(std::string_view actionName) const {
    auto it = byName.find(std::string(actionName));
    return it != byName.end() && it->second && it->second->check();
}

// Adds to the keys already bound; to swap a key, unbind the old one as replaceBinding does.
// keyboardScheme is not touched.
void Controls::bindKeys(Control control, const std::vector<int>& keys) {
    forEachBound(control, [&](const Action& a, int trigger) { addKeys(a, keys, trigger); });
}

// The trigger is ignored, so the keys leave the held, press and release actions alike. Other
// controls keep them: unbinding W from UI_UP leaves W on NOTE_UP.
void Controls::unbindKeys(Control control, const std::vector<int>& keys) {
    forEachBound(control, [&](const Action& a, int) { removeKeys(a, keys); });
}

// Strips the keys from every action and leaves gamepad inputs in place. keyboardScheme keeps its
// old value, so a caller that wants the record to match must set it, as setKeyboardScheme does.
void Controls::removeKeyboard() {
    for (auto& a : digitalActions)
        removeInputs(a, [](const FlxActionInputPtr& i) { return i->device == FlxInputDevice::KEYBOARD; });
}

// Updates only the record and binds no keys; copyFrom calls it after copying the inputs. None
// merged with Solo becomes Solo, while any scheme merged into one that is not None becomes Custom,
// even Solo into Solo.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme.kind == KeyboardScheme::Kind::None) return;
    keyboardScheme = keyboardScheme.kind == KeyboardScheme::Kind::None ? scheme : KeyboardScheme::Custom();
}

// The keys each scheme binds, by control. A key may serve several controls: in Solo, ENTER drives
// both ACCEPT and PAUSE, and the arrows drive both menu and note directions.
std::vector<std::pair<Control, std::vector<int>>> Controls::schemeKeys(KeyboardScheme scheme) {
    using K = FlxKey;
    using C = Control;
    switch (scheme.kind) {
    case KeyboardScheme::Kind::Solo:
        return {{C::UI_UP, {K::W, K::UP}},
                {C::UI_DOWN, {K::S, K::DOWN}},
                {C::UI_LEFT, {K::A, K::LEFT}},
                {C::UI_RIGHT, {K::D, K::RIGHT}},
                {C::NOTE_UP, {K::W, K::UP}},
                {C::NOTE_DOWN, {K::S, K::DOWN}},
                {C::NOTE_LEFT, {K::A, K::LEFT}},
                {C::NOTE_RIGHT, {K::D, K::RIGHT}},
                {C::ACCEPT, {K::Z, K::SPACE, K::ENTER}},
                {C::BACK, {K::X, K::BACKSPACE, K::ESCAPE}},
                {C::PAUSE, {K::P, K::ENTER, K::ESCAPE}},
                {C::RESET, {K::R}}};
    case KeyboardScheme::Kind::Duo:
        // The two halves of Duo have no key in common, so two Controls objects can share one
        // keyboard. The flag picks the WASD half when true and the arrow half when false.
        if (scheme.first)
            return {{C::UI_UP, {K::W}},      {C::UI_DOWN, {K::S}},    {C::UI_LEFT, {K::A}},
                    {C::UI_RIGHT, {K::D}},   {C::NOTE_UP, {K::W}},    {C::NOTE_DOWN, {K::S}},
                    {C::NOTE_LEFT, {K::A}},  {C::NOTE_RIGHT, {K::D}}, {C::ACCEPT, {K::G, K::Z}},
                    {C::BACK, {K::H, K::X}}, {C::PAUSE, {K::ONE}},    {C::RESET, {K::R}}};
        return {{C::UI_UP, {K::UP}},       {C::UI_DOWN, {K::DOWN}},     {C::UI_LEFT, {K::LEFT}},
                {C::UI_RIGHT, {K::RIGHT}}, {C::NOTE_UP, {K::UP}},       {C::NOTE_DOWN, {K::DOWN}},
                {C::NOTE_LEFT, {K::LEFT}}, {C::NOTE_RIGHT, {K::RIGHT}}, {C::ACCEPT, {K::O}},
                {C::BACK, {K::P}},         {C::PAUSE, {K::ENTER}},      {C::RESET, {K::BACKSPACE}}};
    case KeyboardScheme::Kind::None:
    // Custom has no key list of its own; its keys come from separate bindKeys calls. Setting it
    // with a reset therefore leaves no keys bound.
    case KeyboardScheme::Kind::Custom:
        return {};
    }
    return {};
}

// Without a reset the scheme's keys are added to those already bound, yet the record names only
// the new scheme.
void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    for (auto& [control, keys] : schemeKeys(scheme))
        bindKeys(control, keys);
}

// Gives a prompt text for the first input that is not destroyed: a key in square brackets, a
// gamepad button in round ones. A null action or one with no live input gives an empty string, and
// an id without a name shows as null inside the brackets.
std::string Controls::getDialogueName(const Action& action) {
    if (!action) return "";
    auto it = std::find_if(action->inputs.begin(), action->inputs.end(),
                           [](const FlxActionInputPtr& i) { return i && !i->destroyed(); });
    if (it == action->inputs.end()) return "";
    auto& input = *it;
    auto nameIn = [](const std::map<int, std::string>& names, int id) {
        auto n = names.find(id);
        return n == names.end() ? std::string("null") : n->second;
    };
    switch (input->device) {
    case FlxInputDevice::KEYBOARD:
        return "[" + nameIn(FlxKey::toStringMap(), input->inputID) + "]";
    case FlxInputDevice::GAMEPAD:
        return "(" + nameIn(FlxGamepadInputID::toStringMap(), input->inputID) + ")";
    default:
        // Only keys and gamepad buttons have a name table here, so an input from any other device
        // throws.
        throw std::runtime_error(std::string("unhandled device: ") + toString(input->device));
    }
}

// The token may be in any case, so "accept" finds ACCEPT. An unknown token throws, whereas a known
// control with nothing bound gives an empty string.
std::string Controls::getDialogueNameFromToken(std::string_view token) const {
    auto upper = StringTools::toUpperCase(token);
    auto control = controlByName(upper);
    if (!control) throw std::invalid_argument("Control has no value " + upper);
    return getDialogueName(getActionFromControl(*control));
}

const GamepadBindings& Controls::defaultGamepadButtons() {
    using P = FlxGamepadInputID;
    using C = Control;
    // Built once, on the first call, and returned by reference afterwards. Each direction gets
    // both the pad and the left stick, and the menu and note controls share them.
    static const GamepadBindings table = {
        {C::ACCEPT, {P::A}},
        {C::BACK, {P::B}},
        {C::UI_UP, {P::DPAD_UP, P::LEFT_STICK_DIGITAL_UP}},
        {C::UI_DOWN, {P::DPAD_DOWN, P::LEFT_STICK_DIGITAL_DOWN}},
        {C::UI_LEFT, {P::DPAD_LEFT, P::LEFT_STICK_DIGITAL_LEFT}},
        {C::UI_RIGHT, {P::DPAD_RIGHT, P::LEFT_STICK_DIGITAL_RIGHT}},
        {C::NOTE_UP, {P::DPAD_UP, P::LEFT_STICK_DIGITAL_UP}},
        {C::NOTE_DOWN, {P::DPAD_DOWN, P::LEFT_STICK_DIGITAL_DOWN}},
        {C::NOTE_LEFT, {P::DPAD_LEFT, P::LEFT_STICK_DIGITAL_LEFT}},
        {C::NOTE_RIGHT, {P::DPAD_RIGHT, P::LEFT_STICK_DIGITAL_RIGHT}},
        {C::PAUSE, {P::START}},
        {C::RESET, {P::Y}},
    };
    return table;
}

void Controls::addDefaultGamepad(int id) {
    addGamepad(id, defaultGamepadButtons());
}

// Records the id, then binds its buttons. The id is not looked up first, so adding the same one
// twice lists it twice.
void Controls::addGamepad(int id, const GamepadBindings& buttons) {
    gamepadsAdded.push_back(id);
    for (auto& [control, ids] : buttons)
        bindButtons(control, id, ids);
}

void Controls::bindButtons(Control control, int id, const std::vector<int>& buttons) {
    // addButtons takes the trigger before the gamepad id. Both are ints, so swapping them would
    // still compile.
    forEachBound(control, [&](const Action& a, int trigger) { addButtons(a, buttons, trigger, id); });
}

void Controls::unbindButtons(Control control, int id, const std::vector<int>& buttons) {
    forEachBound(control, [&](const Action& a, int) { removeButtons(a, id, buttons); });
}

void Controls::removeGamepad(int id) {
    for (auto& a : digitalActions)
        removeInputs(a, [id](const FlxActionInputPtr& i) { return isGamepad(i, id); });
    auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id);
    // An id that was never added is not in the list, and erasing the end iterator would be
    // undefined behaviour. One call takes out one entry.
    if (it != gamepadsAdded.end()) gamepadsAdded.erase(it);
}

// Appends the control's bound ids to the list passed in and returns it; an unknown control returns
// it unchanged. Only the first action is read, so a key bound to a direction is listed once, not
// three times.
std::vector<int> Controls::getInputsFor(Control control, const Device& device, std::vector<int> list) const {
    auto action = getActionFromControl(control);
    if (!action) return list;
    for (auto& input : action->inputs) {
        if (!input) continue;
        if (device.kind == Device::Kind::Keys) {
            if (input->device == FlxInputDevice::KEYBOARD) list.push_back(input->inputID);
        } else if (input->deviceID == device.id) {
            // The id is compared as it stands; -1 is not a wildcard here as it is in isGamepad.
            list.push_back(input->inputID);
        }
    }
    return list;
}

void Controls::replaceBinding(Control control, const Device& device, std::optional<int> toAdd,
                              std::optional<int> toRemove) {
    // Equal values mean nothing to change, and that covers both being left out. Past this point
    // one of them may still be empty, which makes the call a plain bind or a plain unbind.
    if (toAdd == toRemove) return;
    if (device.kind == Device::Kind::Keys) {
        if (toRemove) unbindKeys(control, {*toRemove});
        if (toAdd) bindKeys(control, {*toAdd});
    } else {
        if (toRemove) unbindButtons(control, device.id, {*toRemove});
        if (toAdd) bindButtons(control, device.id, {*toAdd});
    }
}

// Adds the other set's inputs to the actions of the same name here, on top of what is already
// bound. Actions missing on either side are skipped. Without a device every input is taken; with
// one, only the inputs that isDevice accepts.
void Controls::copyFrom(const Controls& other, std::optional<Device> device) {
    for (auto& [name, action] : other.byName) {
        auto mine = byName.find(name);
        if (!action || mine == byName.end() || !mine->second) continue;
        // A copy of the list: copying a set into itself adds to the list being walked.
        auto inputs = action->inputs;
        for (auto& input : inputs)
            if (input && (!device || isDevice(input, *device))) mine->second->add(input);
    }
    if (!device) {
        // The contains test keeps ids unique. It also makes copying a set into itself work: each
        // id is already present, so the vector does not grow while it is being walked.
        for (int id : other.gamepadsAdded)
            if (!contains(gamepadsAdded, id)) gamepadsAdded.push_back(id);
        mergeKeyboardScheme(other.keyboardScheme);
    } else if (device->kind == Device::Kind::Keys) {
        // The records follow the same filter as the inputs: a keyboard copy touches only the
        // scheme, and a gamepad copy only the list of ids.
        mergeKeyboardScheme(other.keyboardScheme);
    } else {
        gamepadsAdded.push_back(device->id);
    }
}

void Controls::removeDevice(const Device& device) {
    // The keyboard goes by way of its scheme so that keyboardScheme reads None afterwards;
    // removeGamepad likewise updates gamepadsAdded.
    if (device.kind == Device::Kind::Keys)
        setKeyboardScheme(KeyboardScheme::None());
    else
        removeGamepad(device.id);
}

void Controls::addKeys(const Action& action, const std::vector<int>& keys, int trigger) {
    if (!action) return;
    // NONE marks an empty slot in a key table, so it is dropped here and callers can pass the two
    // entries of a row unfiltered.
    for (int key : keys)
        if (key != FlxKey::NONE) action->addKey(key, trigger);
}

// Removes matching keyboard inputs whatever their trigger. The device test comes first because a
// gamepad button may have the same number as a key.
void Controls::removeKeys(const Action& action, const std::vector<int>& keys) {
    removeInputs(action, [&](const FlxActionInputPtr& i) {
        return i->device == FlxInputDevice::KEYBOARD && contains(keys, i->inputID);
    });
}

void Controls::addButtons(const Action& action, const std::vector<int>& buttons, int trigger, int id) {
    if (!action) return;
    for (int button : buttons)
        action->addGamepad(button, trigger, id);
}

// The id comes before the buttons here, unlike in addButtons. An id of -1 removes the buttons from
// every gamepad's inputs.
void Controls::removeButtons(const Action& action, int id, const std::vector<int>& buttons) {
    removeInputs(action, [&](const FlxActionInputPtr& i) {
        return isGamepad(i, id) && contains(buttons, i->inputID);
    });
}

bool Controls::isGamepad(const FlxActionInputPtr& input, int id) {
    // An id of -1 stands for any gamepad. An input of gamepad 0 matches ids 0 and -1 but not 1,
    // and a keyboard input matches none.
    return input && input->device == FlxInputDevice::GAMEPAD && (id == -1 || input->deviceID == id);
}

bool Controls::isDevice(const FlxActionInputPtr& input, const Device& device) {
    if (device.kind == Device::Kind::Keys) return input && input->device == FlxInputDevice::KEYBOARD;
    return isGamepad(input, device.id);
}

void Controls::init() {
    // Each call registers a new manager, so calling it again adds a second one.
    FlxG::inputs.add(std::make_shared<FlxActionManager>());
}

// By name ---------------------------------------------------------------------------------------------------

#include "core/ControlsReflect.h"
#include "platform/reflect/Conv.h"

// Accepts a wrapped Control or its exact upper-case name. Anything else is an empty result, which
// most handlers below treat as nothing to do.
std::optional<Control> ControlsReflect::control(const Dynamic& v) {
    if (auto c = opaque<Control>(v)) return c;
    if (v.isString()) return controlByName(v.asString());
    return std::nullopt;
}

std::optional<KeyboardScheme> ControlsReflect::scheme(const Dynamic& v) {
    if (auto s = opaque<KeyboardScheme>(v)) return s;
    // Duo needs an argument that a bare string cannot carry, so it is left out here and gives an
    // empty result. Any other unknown name still throws from createByName.
    if (v.isString() && v.asString() != "Duo") return KeyboardScheme::createByName(v.asString(), {});
    return std::nullopt;
}

// Unlike controls and schemes, a device has no string form; only a wrapped Device is accepted.
std::optional<Device> ControlsReflect::device(const Dynamic& v) {
    return opaque<Device>(v);
}

std::vector<int> ControlsReflect::ints(const Dynamic& v) {
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(Conv::toInt(v.at(i)));
    return out;
}

namespace {

using namespace ControlsReflect;
using Args = std::vector<Dynamic>;

Dynamic arg(const Args& a, size_t i) {
    // A missing argument reads as null, so the handlers treat left out and null alike and need no
    // length checks.
    return i < a.size() ? a[i] : Dynamic();
}

// An optional Int argument: null counts as left out.
std::optional<int> optionalInt(const Dynamic& v) {
    // Keeps null apart from the number 0, so replaceBinding can tell no key from a key code.
    if (v.isNull()) return std::nullopt;
    return Conv::toInt(v);
}

// Runs fn with the control named by the first argument; an argument that names no control does nothing.
template <typename Fn> Dynamic withControl(const Args& a, Fn fn) {
    // The result is null whether or not fn ran, so a script cannot tell from it that the control
    // was unknown.
    if (auto c = control(arg(a, 0))) fn(*c);
    return Dynamic();
}

} // namespace

// These three macros run over CONTROLS_ACTIONS, giving each action its field, a read-only flag and
// a getter method by name. A new entry in the list is picked up here as long as Controls has its
// get_ method.
#define CONTROLS_REFLECT_FIELD(flag, member, actionName) .field(#member, &Controls::member)
#define CONTROLS_REFLECT_FLAG(flag, member, actionName) .readOnly(#flag, &Controls::get_##flag)
#define CONTROLS_REFLECT_GETTER(flag, member, actionName) .method("get_" #flag, &Controls::get_##flag)

// Methods whose arguments need converting to a Control, scheme or Device go through lambdas; the
// others are registered directly. The lambdas mostly ignore a bad argument, but exceptions from
// createByName and getDialogueNameFromToken pass through to the caller.
void reflectControls() {
    REFLECT_CLASS(Controls, "Controls", FlxActionSet)
    CONTROLS_ACTIONS(CONTROLS_REFLECT_FIELD)
        .field("byName", &Controls::byName)
        .field("gamepadsAdded", &Controls::gamepadsAdded)
        .field("keyboardScheme", &Controls::keyboardScheme) CONTROLS_ACTIONS(CONTROLS_REFLECT_FLAG)
            CONTROLS_ACTIONS(CONTROLS_REFLECT_GETTER)
        .method("update", &Controls::update)
        .method("checkByName",
                [](Controls& c, const Args& a) { return Dynamic(c.checkByName(Conv::toString(arg(a, 0)))); })
        .method("getActionFromControl",
                [](Controls& c, const Args& a) {
                    auto ctl = control(arg(a, 0));
                    return ctl ? Dynamic(ObjectPtr(c.getActionFromControl(*ctl))) : Dynamic();
                })
        .method("forEachBound",
                [](Controls& c, const Args& a) {
                    Dynamic fn = arg(a, 1);
                    // Checked before any action is visited, so a call without a function does
                    // nothing.
                    if (!fn.isFunction()) return Dynamic();
                    return withControl(a, [&](Control ctl) {
                        c.forEachBound(ctl, [&](const Controls::Action& action, int trigger) {
                            fn.function()({Dynamic(ObjectPtr(action)), Dynamic(trigger)});
                        });
                    });
                })
        .method("bindKeys",
                [](Controls& c, const Args& a) {
                    return withControl(a, [&](Control k) { c.bindKeys(k, ints(arg(a, 1))); });
                })
        .method("unbindKeys",
                [](Controls& c, const Args& a) {
                    return withControl(a, [&](Control k) { c.unbindKeys(k, ints(arg(a, 1))); });
                })
        .method("removeKeyboard", &Controls::removeKeyboard)
        .method("mergeKeyboardScheme",
                [](Controls& c, const Args& a) {
                    if (auto s = scheme(arg(a, 0))) c.mergeKeyboardScheme(*s);
                    return Dynamic();
                })
        .method("setKeyboardScheme",
                [](Controls& c, const Args& a) {
                    Dynamic reset = arg(a, 1);
                    // A left-out or null reset counts as true: the old keys go unless the script
                    // passes a false value.
                    if (auto s = scheme(arg(a, 0)))
                        c.setKeyboardScheme(*s, reset.isNull() || Conv::toBool(reset));
                    return Dynamic();
                })
        .method("getDialogueName",
                [](Controls&, const Args& a) {
                    return Dynamic(Controls::getDialogueName(arg(a, 0).as<FlxActionDigital>()));
                })
        .method("getDialogueNameFromToken",
                [](Controls& c, const Args& a) {
                    return Dynamic(c.getDialogueNameFromToken(Conv::toString(arg(a, 0))));
                })
        .method("addDefaultGamepad",
                [](Controls& c, const Args& a) {
                    c.addDefaultGamepad(Conv::toInt(arg(a, 0)));
                    return Dynamic();
                })
        .method("bindButtons",
                [](Controls& c, const Args& a) {
                    return withControl(
                        a, [&](Control k) { c.bindButtons(k, Conv::toInt(arg(a, 1)), ints(arg(a, 2))); });
                })
        .method("unbindButtons",
                [](Controls& c, const Args& a) {
                    return withControl(
                        a, [&](Control k) { c.unbindButtons(k, Conv::toInt(arg(a, 1)), ints(arg(a, 2))); });
                })
        .method("removeGamepad",
                [](Controls& c, const Args& a) {
                    // A left-out id becomes -1, which isGamepad matches against every gamepad's
                    // inputs.
                    c.removeGamepad(optionalInt(arg(a, 0)).value_or(-1));
                    return Dynamic();
                })
        .method("getInputsFor",
                [](Controls& c, const Args& a) {
                    auto ctl = control(arg(a, 0));
                    auto dev = device(arg(a, 1));
                    // Starts from the script's array if one was given, otherwise from a new one.
                    // With an unknown control or device the list comes back with nothing added, so
                    // the result is an array either way.
                    Dynamic list = arg(a, 2).isArray() ? arg(a, 2) : Dynamic::array();
                    if (ctl && dev)
                        for (int id : c.getInputsFor(*ctl, *dev))
                            list.push(id);
                    return list;
                })
        .method("replaceBinding",
                [](Controls& c, const Args& a) {
                    auto dev = device(arg(a, 1));
                    if (!dev) return Dynamic();
                    return withControl(a, [&](Control k) {
                        // The third argument is the key or button to add and the fourth the one to
                        // remove; null skips that half.
                        c.replaceBinding(k, *dev, optionalInt(arg(a, 2)), optionalInt(arg(a, 3)));
                    });
                })
        .method("copyFrom",
                [](Controls& c, const Args& a) {
                    // An empty device means all devices, so a left-out second argument, or one
                    // that is not a Device, copies every input.
                    if (auto other = arg(a, 0).as<Controls>()) c.copyFrom(*other, device(arg(a, 1)));
                    return Dynamic();
                })
        .method("copyTo",
                [](Controls& c, const Args& a) {
                    if (auto other = arg(a, 0).as<Controls>()) c.copyTo(*other, device(arg(a, 1)));
                    return Dynamic();
                })
        .method("removeDevice",
                [](Controls& c, const Args& a) {
                    // Here an empty device removes nothing, the opposite of copyFrom, where it
                    // selects everything.
                    if (auto dev = device(arg(a, 0))) c.removeDevice(*dev);
                    return Dynamic();
                })
        .staticMethod("init", &Controls::init)
        .staticMethod("addKeys", &Controls::addKeys)
        .staticMethod("removeKeys", &Controls::removeKeys)
        .staticMethod("addButtons", &Controls::addButtons)
        .staticMethod("removeButtons", &Controls::removeButtons)
        .staticMethod("isDevice", &Controls::isDevice)
        .staticMethod("isGamepad", &Controls::isGamepad);
}
