#pragma once
// Gamepads through the backend's game-controller layer. Pads live in a slot list with holes: a pad's id is
// its slot, a new pad takes the first free slot, and an unplugged pad leaves its slot empty, so a pad that
// stays keeps its id and the bindings made for it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/DigitalStates.h"
#include "platform/input/FlxInput.h"
#include "platform/util/Object.h"

struct PlatformEvent;
class GamepadBackend;

// Button ids: the face buttons, shoulders, the d-pad, the triggers as buttons, and each stick's four
// directions as digital buttons (a stick counts as pushed past STICK_THRESHOLD).
#define FLX_PAD_BUTTONS(ENTRY)                                                                               \
    ENTRY(A, 0)                                                                                              \
    ENTRY(B, 1)                                                                                              \
    ENTRY(X, 2)                                                                                              \
    ENTRY(Y, 3)                                                                                              \
    ENTRY(LEFT_SHOULDER, 4)                                                                                  \
    ENTRY(RIGHT_SHOULDER, 5)                                                                                 \
    ENTRY(BACK, 6)                                                                                           \
    ENTRY(START, 7)                                                                                          \
    ENTRY(LEFT_STICK_CLICK, 8)                                                                               \
    ENTRY(RIGHT_STICK_CLICK, 9)                                                                              \
    ENTRY(GUIDE, 10)                                                                                         \
    ENTRY(DPAD_UP, 11)                                                                                       \
    ENTRY(DPAD_DOWN, 12)                                                                                     \
    ENTRY(DPAD_LEFT, 13)                                                                                     \
    ENTRY(DPAD_RIGHT, 14)                                                                                    \
    ENTRY(LEFT_TRIGGER, 15)                                                                                  \
    ENTRY(RIGHT_TRIGGER, 16)                                                                                 \
    ENTRY(MISC1, 17)                                                                                         \
    ENTRY(PADDLE1, 18)                                                                                       \
    ENTRY(PADDLE2, 19)                                                                                       \
    ENTRY(PADDLE3, 20)                                                                                       \
    ENTRY(PADDLE4, 21)                                                                                       \
    ENTRY(TOUCHPAD, 22)                                                                                      \
    ENTRY(LEFT_STICK_DIGITAL_UP, 34)                                                                         \
    ENTRY(LEFT_STICK_DIGITAL_RIGHT, 35)                                                                      \
    ENTRY(LEFT_STICK_DIGITAL_DOWN, 36)                                                                       \
    ENTRY(LEFT_STICK_DIGITAL_LEFT, 37)                                                                       \
    ENTRY(RIGHT_STICK_DIGITAL_UP, 38)                                                                        \
    ENTRY(RIGHT_STICK_DIGITAL_RIGHT, 39)                                                                     \
    ENTRY(RIGHT_STICK_DIGITAL_DOWN, 40)                                                                      \
    ENTRY(RIGHT_STICK_DIGITAL_LEFT, 41)

struct FlxGamepadInputID {
    static constexpr int ANY = -2;
    static constexpr int NONE = -1;
#define FLX_PAD_CONSTANT(name, id) static constexpr int name = id;
    FLX_PAD_BUTTONS(FLX_PAD_CONSTANT)
#undef FLX_PAD_CONSTANT
    // The two sticks as wholes, for getXAxis/getYAxis; not buttons.
    static constexpr int LEFT_ANALOG_STICK = 26;
    static constexpr int RIGHT_ANALOG_STICK = 27;

    static constexpr int BUTTON_LIMIT = 42;

    // Id to name ("A", "START", "DPAD_UP", ...), ANY, NONE and the sticks included.
    static const std::map<int, std::string>& toStringMap();
    // Name to id, ignoring case; NONE for a name that is no input.
    static int fromString(std::string_view name);
    static bool isButton(int id);
};

// Analog axes in the backend's order.
struct FlxGamepadAxis {
    static constexpr int LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, LEFT_TRIGGER = 4,
                         RIGHT_TRIGGER = 5;
    static constexpr int COUNT = 6;
};

class FlxGamepad;

class FlxGamepadButtonList {
public:
    bool ANY = false;
#define FLX_PAD_FLAG(name, id) bool name = false;
    FLX_PAD_BUTTONS(FLX_PAD_FLAG)
#undef FLX_PAD_FLAG
    bool check(int id) const;

private:
    friend class FlxGamepad;
    FlxGamepadButtonList(const FlxGamepad& owner, int status) : owner_(&owner), status_(status) {}
    void refresh();
    const FlxGamepad* owner_;
    int status_;
};

class FlxGamepad : public Object {
public:
    static constexpr double STICK_THRESHOLD = 0.5;

    FlxGamepad(int id, std::string name);
    FlxGamepad(const FlxGamepad&) = delete;
    FlxGamepad& operator=(const FlxGamepad&) = delete;
    const char* className() const override { return "flixel.input.gamepad.FlxGamepad"; }

    const int id;
    const std::string name;
    bool connected = true;
    // Stick values closer to the centre than this read as 0.
    double deadZone = 0.15;

    FlxGamepadButtonList pressed;
    FlxGamepadButtonList justPressed;
    FlxGamepadButtonList justReleased;

    // PRESSED includes JUST_PRESSED, RELEASED includes JUST_RELEASED; ANY asks for any button.
    bool checkStatus(int inputID, int status) const;
    bool anyPressed(const std::vector<int>& ids) const;
    bool anyJustPressed(const std::vector<int>& ids) const;
    bool anyJustReleased(const std::vector<int>& ids) const;
    // The lowest button id in that state, or NONE.
    int firstPressedID() const;
    int firstJustPressedID() const;
    int firstJustReleasedID() const;
    // -1..1 after the dead zone; y grows downwards. Takes LEFT_ANALOG_STICK or RIGHT_ANALOG_STICK.
    double getXAxis(int stickID) const;
    double getYAxis(int stickID) const;
    // A raw axis value (FlxGamepadAxis), triggers 0..1.
    double getAxis(int axis) const;

    // Feed the next frame's advance, as the backend's events would.
    void pressButton(int id);
    void releaseButton(int id);
    void setAxis(int axis, double value);

    void update();
    void reset();

private:
    void refreshLists();
    DigitalStates states_{FlxGamepadInputID::BUTTON_LIMIT};
    double axes_[FlxGamepadAxis::COUNT] = {};
    double pendingAxes_[FlxGamepadAxis::COUNT] = {};
    bool axisButtonDown_[FlxGamepadInputID::BUTTON_LIMIT] = {};
    bool hadInput_ = false;
    friend class GamepadManager;
};

class GamepadManager {
public:
    GamepadManager();
    ~GamepadManager();
    GamepadManager(const GamepadManager&) = delete;
    GamepadManager& operator=(const GamepadManager&) = delete;

    int numActiveGamepads() const;
    // The pad in that slot; null for an empty slot or one past the end.
    std::shared_ptr<FlxGamepad> getByID(int id) const;
    // Connected pads in slot order.
    std::vector<std::shared_ptr<FlxGamepad>> getActiveGamepads() const;
    std::shared_ptr<FlxGamepad> firstActive() const;
    // The pad that most recently had a button pressed or a stick pushed (until then the last one plugged
    // in); null when no pad is connected.
    std::shared_ptr<FlxGamepad> lastActive() const;
    // Any connected pad in that state (the bindings made for "every pad").
    bool anyHasStatus(int inputID, int status) const;

    // Hot-plug. `instance` is the backend's id for the device; -1 picks an unused one (tests, virtual
    // pads). A new pad takes the first free slot and is returned.
    std::shared_ptr<FlxGamepad> connect(int instance = -1, std::string name = "");
    void disconnect(int id);

    // Window and injected events. Without a backend (headless) an added event's `pad` is the instance id.
    void handleEvent(const PlatformEvent& e);
    void update();
    // Every button of every pad reads released.
    void reset();
    void setBackend(std::unique_ptr<GamepadBackend> backend);
    bool hasBackend() const { return backend_ != nullptr; }

private:
    int slotOfInstance(int instance) const;
    void disconnectSlot(int slot);

    std::vector<std::shared_ptr<FlxGamepad>> slots_;
    std::vector<int> instances_; // per slot; -1 for an empty slot
    std::weak_ptr<FlxGamepad> lastActive_;
    std::unique_ptr<GamepadBackend> backend_;
    int nextVirtual_ = 1 << 20;
};

// Backend button and axis numbers to ours (NONE / -1 when unknown). Installed by the input backend.
extern int (*flxPadButtonFromBackend)(int button);
