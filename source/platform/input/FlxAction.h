#pragma once
// Named digital actions over keys and pad buttons. An action holds inputs, each an (device, id, trigger
// state) triple, and fires in a frame when any live input is in its trigger state. Inputs are shared objects:
// two action sets may hold the very same input, and an input destroyed through one of them stops firing for
// both.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/FlxInput.h"
#include "platform/util/Object.h"

class FlxActionInput : public Object {
public:
    FlxActionInput(FlxInputDevice device, int inputID, int trigger, int deviceID)
        : device(device), deviceID(deviceID), inputID(inputID), trigger(trigger) {}
    const char* className() const override { return "flixel.input.actions.FlxActionInput"; }

    FlxInputDevice device;
    // The pad id for pad inputs (-1: every pad); the keyboard's inputs carry -2.
    int deviceID;
    // A key code or a pad button id.
    int inputID;
    // The FlxInputState this input waits for.
    int trigger;

    // Whether the input is in its trigger state now; never for a destroyed input.
    virtual bool check() const = 0;
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

private:
    bool destroyed_ = false;
};

using FlxActionInputPtr = std::shared_ptr<FlxActionInput>;

class FlxActionInputDigital : public FlxActionInput {
public:
    using FlxActionInput::FlxActionInput;
    const char* className() const override { return "flixel.input.actions.FlxActionInputDigital"; }
};

class FlxActionInputDigitalKeyboard : public FlxActionInputDigital {
public:
    static constexpr int KEYBOARD_DEVICE_ID = -2;
    FlxActionInputDigitalKeyboard(int key, int trigger)
        : FlxActionInputDigital(FlxInputDevice::KEYBOARD, key, trigger, KEYBOARD_DEVICE_ID) {}
    const char* className() const override { return "flixel.input.actions.FlxActionInputDigitalKeyboard"; }
    bool check() const override;
};

class FlxActionInputDigitalGamepad : public FlxActionInputDigital {
public:
    FlxActionInputDigitalGamepad(int inputID, int trigger, int gamepadID = -1)
        : FlxActionInputDigital(FlxInputDevice::GAMEPAD, inputID, trigger, gamepadID) {}
    const char* className() const override { return "flixel.input.actions.FlxActionInputDigitalGamepad"; }
    bool check() const override;
};

class FlxActionDigital : public Object {
public:
    using Callback = std::function<void(FlxActionDigital&)>;
    explicit FlxActionDigital(std::string name = "", Callback callback = nullptr)
        : name(std::move(name)), callback(std::move(callback)) {}
    const char* className() const override { return "flixel.input.actions.FlxActionDigital"; }

    std::string name;
    Callback callback;
    std::vector<FlxActionInputPtr> inputs;

    // True when a live input is in its trigger state this frame. Worked out once per frame (and again after
    // an input reset or a change of inputs); the callback runs when it is worked out true. Destroyed inputs
    // are dropped here.
    bool check();
    // Always a new input, even when an equal one is there.
    FlxActionDigital& addKey(int key, int trigger);
    FlxActionDigital& addGamepad(int inputID, int trigger, int gamepadID = -1);
    // Adds an existing input unless this action already holds that very object.
    FlxActionDigital& add(const FlxActionInputPtr& input);
    void remove(const FlxActionInputPtr& input, bool destroy = true);
    void removeAll(bool destroy = true);
    // Runs the per-frame check (and so the callback).
    void update() { check(); }
    void destroy();

private:
    uint64_t checkedEpoch_ = ~uint64_t{0};
    bool triggered_ = false;
};

using FlxActionDigitalPtr = std::shared_ptr<FlxActionDigital>;

class FlxActionSet : public Object {
public:
    explicit FlxActionSet(std::string name = "") : name(std::move(name)) {}
    const char* className() const override { return "flixel.input.actions.FlxActionSet"; }

    std::string name;
    bool active = true;
    std::vector<FlxActionDigitalPtr> digitalActions;

    // False when the action is already in the set.
    bool add(const FlxActionDigitalPtr& action);
    // While active, each action runs its per-frame check.
    virtual void update();
    virtual void destroy();
};

// Kept for code that registers action sets with the input system; actions here answer check() without one.
class FlxActionManager : public Object {
public:
    const char* className() const override { return "flixel.input.actions.FlxActionManager"; }
    std::vector<std::shared_ptr<FlxActionSet>> sets;
    int addSet(std::shared_ptr<FlxActionSet> set);
};

// FlxG::inputs: where input plug-ins are registered. Nothing needs registering here; add keeps the object.
class InputFrontEnd {
public:
    template <typename T> std::shared_ptr<T> add(std::shared_ptr<T> input) {
        if (input) kept_.push_back(input);
        return input;
    }

private:
    std::vector<std::shared_ptr<Object>> kept_;
};
