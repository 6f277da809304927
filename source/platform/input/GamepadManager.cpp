/*
 * Carries pad events to per-slot pads and turns them into one consistent state per frame.
 * handleEvent finds the pad by the backend's instance id and queues button changes and axis values
 * on it. GamepadManager::update then advances each pad, which makes the queued input visible,
 * refreshes the flag lists and picks the last active pad. Events must be handled before that
 * update to count in the same frame. Changes of state end with an epoch bump, so caches built on
 * pad state look again.
 */
#include "platform/input/GamepadManager.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Events.h"
#include "platform/input/InputBackend.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

const std::map<int, std::string>& FlxGamepadInputID::toStringMap() {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> m{{ANY, "ANY"},
                                     {NONE, "NONE"},
                                     {LEFT_ANALOG_STICK, "LEFT_ANALOG_STICK"},
                                     {RIGHT_ANALOG_STICK, "RIGHT_ANALOG_STICK"}};
#define FLX_PAD_NAME(name, id) m[id] = #name;
        FLX_PAD_BUTTONS(FLX_PAD_NAME)
#undef FLX_PAD_NAME
        return m;
    }();
    return names;
}

int FlxGamepadInputID::fromString(std::string_view name) {
    auto upper = StringTools::toUpperCase(name);
    for (auto& [id, n] : toStringMap())
        if (n == upper) return id;
    return NONE;
}

bool FlxGamepadInputID::isButton(int id) {
    // Ids 23 to 33 stay false, so the whole-stick ids 26 and 27 are inside the range yet are not
    // buttons.
    static const auto table = [] {
        std::vector<bool> t(BUTTON_LIMIT, false);
#define FLX_PAD_MARK(name, id) t[id] = true;
        FLX_PAD_BUTTONS(FLX_PAD_MARK)
#undef FLX_PAD_MARK
        return t;
    }();
    return id >= 0 && id < BUTTON_LIMIT && table[id];
}

bool FlxGamepadButtonList::check(int id) const {
    return owner_->checkStatus(id, status_);
}

void FlxGamepadButtonList::refresh() {
    // The flags are copies taken at this moment, while check() asks the pad directly. After a
    // change of state they are stale until this runs again.
    ANY = owner_->checkStatus(FlxGamepadInputID::ANY, status_);
#define FLX_PAD_REFRESH(name, id) name = owner_->checkStatus(id, status_);
    FLX_PAD_BUTTONS(FLX_PAD_REFRESH)
#undef FLX_PAD_REFRESH
}

// Each list stores this pad's address but must not read through it yet: states_ is declared after
// the lists and is not constructed at that point.
FlxGamepad::FlxGamepad(int id_, std::string name_)
    : id(id_), name(std::move(name_)), pressed(*this, FlxInputState::PRESSED),
      justPressed(*this, FlxInputState::JUST_PRESSED), justReleased(*this, FlxInputState::JUST_RELEASED) {}

bool FlxGamepad::checkStatus(int inputID, int status) const {
    // ANY means at least one button, so ANY with RELEASED is true while a single button is up, not
    // only when all are.
    if (inputID == FlxGamepadInputID::ANY) {
        for (int i = 0; i < FlxGamepadInputID::BUTTON_LIMIT; ++i)
            if (FlxGamepadInputID::isButton(i) && states_.matches(i, status)) return true;
        return false;
    }
    return FlxGamepadInputID::isButton(inputID) && states_.matches(inputID, status);
}

bool FlxGamepad::anyPressed(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [&](int i) { return checkStatus(i, FlxInputState::PRESSED); });
}
bool FlxGamepad::anyJustPressed(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(),
                       [&](int i) { return checkStatus(i, FlxInputState::JUST_PRESSED); });
}
bool FlxGamepad::anyJustReleased(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(),
                       [&](int i) { return checkStatus(i, FlxInputState::JUST_RELEASED); });
}

namespace {
int firstButtonIn(const FlxGamepad& pad, int status) {
    for (int i = 0; i < FlxGamepadInputID::BUTTON_LIMIT; ++i)
        if (pad.checkStatus(i, status)) return i;
    return FlxGamepadInputID::NONE;
}
} // namespace

int FlxGamepad::firstPressedID() const {
    return firstButtonIn(*this, FlxInputState::PRESSED);
}
int FlxGamepad::firstJustPressedID() const {
    return firstButtonIn(*this, FlxInputState::JUST_PRESSED);
}
int FlxGamepad::firstJustReleasedID() const {
    return firstButtonIn(*this, FlxInputState::JUST_RELEASED);
}

double FlxGamepad::getAxis(int axis) const {
    return axis >= 0 && axis < FlxGamepadAxis::COUNT ? axes_[axis] : 0.0;
}

double FlxGamepad::getXAxis(int stickID) const {
    double v = stickID == FlxGamepadInputID::RIGHT_ANALOG_STICK  ? axes_[FlxGamepadAxis::RIGHT_X]
               : stickID == FlxGamepadInputID::LEFT_ANALOG_STICK ? axes_[FlxGamepadAxis::LEFT_X]
                                                                 : 0.0;
    // The dead zone cuts without rescaling: with 0.15, a value of 0.14 reads 0 and 0.6 stays 0.6.
    return std::abs(v) < deadZone ? 0.0 : v;
}

double FlxGamepad::getYAxis(int stickID) const {
    double v = stickID == FlxGamepadInputID::RIGHT_ANALOG_STICK  ? axes_[FlxGamepadAxis::RIGHT_Y]
               : stickID == FlxGamepadInputID::LEFT_ANALOG_STICK ? axes_[FlxGamepadAxis::LEFT_Y]
                                                                 : 0.0;
    return std::abs(v) < deadZone ? 0.0 : v;
}

void FlxGamepad::pressButton(int id_) {
    if (!FlxGamepadInputID::isButton(id_)) return;
    states_.press(id_);
    // Only presses mark the pad as used; the manager reads and clears this in its update.
    hadInput_ = true;
}

void FlxGamepad::releaseButton(int id_) {
    if (FlxGamepadInputID::isButton(id_)) states_.release(id_);
}

void FlxGamepad::setAxis(int axis, double value) {
    // NaN has to be stopped here, since clamp would let it through. A rejected value leaves the
    // previous one in place.
    if (axis < 0 || axis >= FlxGamepadAxis::COUNT || !std::isfinite(value)) return;
    // Getters keep the old value until update copies this one; of several events in a frame the
    // last wins.
    pendingAxes_[axis] = std::clamp(value, -1.0, 1.0);
}

void FlxGamepad::update() {
    // A stick direction is a button that goes down when the stick crosses the threshold and up when it comes
    // back, so a stick held through a reset stays released like a held key.
    struct Dir {
        int axis;
        // Makes a push in this direction positive: LEFT_Y at -0.8 gives 0.8 for up, past the
        // threshold, and -0.8 for down.
        double sign;
        int button;
    };
    static constexpr Dir dirs[] = {
        {FlxGamepadAxis::LEFT_Y, -1, FlxGamepadInputID::LEFT_STICK_DIGITAL_UP},
        {FlxGamepadAxis::LEFT_X, 1, FlxGamepadInputID::LEFT_STICK_DIGITAL_RIGHT},
        {FlxGamepadAxis::LEFT_Y, 1, FlxGamepadInputID::LEFT_STICK_DIGITAL_DOWN},
        {FlxGamepadAxis::LEFT_X, -1, FlxGamepadInputID::LEFT_STICK_DIGITAL_LEFT},
        {FlxGamepadAxis::RIGHT_Y, -1, FlxGamepadInputID::RIGHT_STICK_DIGITAL_UP},
        {FlxGamepadAxis::RIGHT_X, 1, FlxGamepadInputID::RIGHT_STICK_DIGITAL_RIGHT},
        {FlxGamepadAxis::RIGHT_Y, 1, FlxGamepadInputID::RIGHT_STICK_DIGITAL_DOWN},
        {FlxGamepadAxis::RIGHT_X, -1, FlxGamepadInputID::RIGHT_STICK_DIGITAL_LEFT},
        {FlxGamepadAxis::LEFT_TRIGGER, 1, FlxGamepadInputID::LEFT_TRIGGER},
        {FlxGamepadAxis::RIGHT_TRIGGER, 1, FlxGamepadInputID::RIGHT_TRIGGER},
    };
    std::copy(std::begin(pendingAxes_), std::end(pendingAxes_), std::begin(axes_));
    // Axis-made presses use their own source, apart from a pad that also reports the trigger as a button.
    constexpr int axisSource = 1;
    for (auto& d : dirs) {
        bool down = axes_[d.axis] * d.sign > STICK_THRESHOLD;
        // Acts on crossings only, so a stick held at 0.8 makes one press rather than one per
        // frame.
        if (down == axisButtonDown_[d.button]) continue;
        axisButtonDown_[d.button] = down;
        if (down) {
            states_.press(d.button, axisSource);
            hadInput_ = true;
        } else {
            states_.release(d.button, axisSource);
        }
    }
    // Runs after the axis loop so that a stick push shows in the same frame, and before the lists
    // copy the result.
    states_.advance();
    refreshLists();
}

void FlxGamepad::reset() {
    // axisButtonDown_ is left alone: clearing it would make a held stick press again at the next
    // update.
    states_.reset();
    refreshLists();
}

void FlxGamepad::refreshLists() {
    pressed.refresh();
    justPressed.refresh();
    justReleased.refresh();
}

GamepadManager::GamepadManager() = default;
GamepadManager::~GamepadManager() = default;

void GamepadManager::setBackend(std::unique_ptr<GamepadBackend> backend) {
    backend_ = std::move(backend);
}

int GamepadManager::numActiveGamepads() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](auto& p) { return p != nullptr; }));
}

std::shared_ptr<FlxGamepad> GamepadManager::getByID(int id) const {
    // Also covers the -1 that slotOfInstance gives for an unknown device, which handleEvent passes
    // straight in.
    if (id < 0 || id >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[id];
}

std::vector<std::shared_ptr<FlxGamepad>> GamepadManager::getActiveGamepads() const {
    std::vector<std::shared_ptr<FlxGamepad>> out;
    for (auto& p : slots_)
        if (p) out.push_back(p);
    return out;
}

std::shared_ptr<FlxGamepad> GamepadManager::firstActive() const {
    for (auto& p : slots_)
        if (p) return p;
    return nullptr;
}

std::shared_ptr<FlxGamepad> GamepadManager::lastActive() const {
    // The weak pointer does not keep a pad alive, but a caller may, hence the test of connected as
    // well.
    auto p = lastActive_.lock();
    return p && p->connected ? p : nullptr;
}

bool GamepadManager::anyHasStatus(int inputID, int status) const {
    for (auto& p : slots_)
        if (p && p->checkStatus(inputID, status)) return true;
    return false;
}

int GamepadManager::slotOfInstance(int instance) const {
    for (size_t i = 0; i < instances_.size(); ++i)
        if (slots_[i] && instances_[i] == instance) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<FlxGamepad> GamepadManager::connect(int instance, std::string name) {
    if (instance < 0) instance = nextVirtual_++;
    // Connecting a known instance again returns its pad and ignores the new name.
    if (int existing = slotOfInstance(instance); existing >= 0) return slots_[existing];
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    int slot = static_cast<int>(free - slots_.begin());
    // The slot number is taken before this, as push_back invalidates the iterator. Both vectors
    // must grow together because they share one index.
    if (free == slots_.end()) {
        slots_.push_back(nullptr);
        instances_.push_back(-1);
    }
    auto pad = std::make_shared<FlxGamepad>(slot, std::move(name));
    slots_[slot] = pad;
    instances_[slot] = instance;
    lastActive_ = pad;
    return pad;
}

void GamepadManager::disconnect(int id) {
    if (id < 0 || id >= static_cast<int>(slots_.size()) || !slots_[id]) return;
    // Must come before disconnectSlot, which overwrites the instance id with -1.
    if (backend_) backend_->close(instances_[id]);
    disconnectSlot(id);
}

void GamepadManager::disconnectSlot(int slot) {
    // This copy keeps the pad alive after its slot is emptied, for the comparison below.
    auto pad = slots_[slot];
    pad->connected = false;
    // Code still holding the pad then sees no button stuck down.
    pad->reset();
    slots_[slot] = nullptr;
    instances_[slot] = -1;
    // The slot is already empty, so firstActive can't return the pad being removed; with no pads
    // left it gives null.
    if (lastActive_.lock() == pad) lastActive_ = firstActive();
    FlxInputEpoch::bump();
}

void GamepadManager::handleEvent(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    switch (e.type) {
    case T::PadAdded: {
        if (!backend_) {
            connect(e.pad);
            return;
        }
        std::string name;
        int instance = backend_->open(e.pad, name);
        // A failed open must not reach connect, which would replace the negative id with a virtual
        // one and create a pad.
        if (instance < 0) return;
        // The backend reports pads already open when it starts; keep the one slot.
        if (slotOfInstance(instance) >= 0) return;
        connect(instance, name);
        return;
    }
    case T::PadRemoved: {
        int slot = slotOfInstance(e.pad);
        if (slot < 0) return;
        if (backend_) backend_->close(e.pad);
        disconnectSlot(slot);
        return;
    }
    case T::PadButtonDown:
    case T::PadButtonUp: {
        auto pad = getByID(slotOfInstance(e.pad));
        int id = flxPadButtonFromBackend(e.button);
        if (!pad || id == FlxGamepadInputID::NONE) return;
        if (e.type == T::PadButtonDown)
            pad->pressButton(id);
        else
            pad->releaseButton(id);
        return;
    }
    case T::PadAxis: {
        if (auto pad = getByID(slotOfInstance(e.pad))) pad->setAxis(e.axis, e.value);
        return;
    }
    default:
        return;
    }
}

void GamepadManager::update() {
    for (auto& p : slots_) {
        if (!p) continue;
        p->update();
        // If two pads had input in the same frame, the one in the higher slot wins.
        if (p->hadInput_) {
            p->hadInput_ = false;
            lastActive_ = p;
        }
    }
    // Bumped after all pads have advanced, so a cache that refreshes on the new epoch sees the
    // whole frame.
    FlxInputEpoch::bump();
}

void GamepadManager::reset() {
    for (auto& p : slots_)
        if (p) p->reset();
    FlxInputEpoch::bump();
}
