/*
 * Turns key and text events into states that hold still for a whole frame. Events feed the key
 * states and two pending buffers as they arrive; update() then advances the states, hands the
 * buffers over to the public fields and refreshes the three flag lists. The lists are copies while
 * the query methods read the states directly, so code that advances or resets the states must call
 * refreshLists() afterwards.
 */
#include "platform/input/KeyboardManager.h"

#include <algorithm>

#include "platform/app/Events.h"
#include "platform/input/InputBackend.h"

bool FlxKeyList::check(int code) const {
    return owner_->checkStatus(code, status_);
}

void FlxKeyList::refresh() {
    ANY = owner_->checkStatus(FlxKey::ANY, status_);
#define FLX_KEY_REFRESH(name, code) name = FlxInputState::matches(owner_->getState(code), status_);
    FLX_PHYSICAL_KEYS(FLX_KEY_REFRESH)
#undef FLX_KEY_REFRESH
}

// The lists are declared before states_ and so are built first: they may store the reference to
// this manager here but not read key states through it. That stored pointer also ties them to this
// one object.
KeyboardManager::KeyboardManager()
    : pressed(*this, FlxInputState::PRESSED), justPressed(*this, FlxInputState::JUST_PRESSED),
      justReleased(*this, FlxInputState::JUST_RELEASED) {}

int KeyboardManager::getState(int code) const {
    return states_.get(code);
}

bool KeyboardManager::checkStatus(int code, int status) const {
    // ANY with RELEASED asks whether some key is up, not whether all are.
    if (code == FlxKey::ANY) {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            if (FlxKey::isPhysical(c) && states_.matches(c, status)) return true;
        return false;
    }
    return FlxKey::isPhysical(code) && states_.matches(code, status);
}

// An empty list gives false, and ANY may be one of the codes.
bool KeyboardManager::anyPressed(const std::vector<int>& codes) const {
    return std::any_of(codes.begin(), codes.end(),
                       [&](int c) { return checkStatus(c, FlxInputState::PRESSED); });
}
bool KeyboardManager::anyJustPressed(const std::vector<int>& codes) const {
    return std::any_of(codes.begin(), codes.end(),
                       [&](int c) { return checkStatus(c, FlxInputState::JUST_PRESSED); });
}
bool KeyboardManager::anyJustReleased(const std::vector<int>& codes) const {
    return std::any_of(codes.begin(), codes.end(),
                       [&](int c) { return checkStatus(c, FlxInputState::JUST_RELEASED); });
}

namespace {
// Scans upwards, so of two keys that went down in the same frame the lower code wins, not the
// earlier press.
int firstIn(const DigitalStates& states, int status) {
    for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
        if (FlxKey::isPhysical(c) && states.matches(c, status)) return c;
    return FlxKey::NONE;
}
} // namespace

int KeyboardManager::firstPressed() const {
    return firstIn(states_, FlxInputState::PRESSED);
}
int KeyboardManager::firstJustPressed() const {
    return firstIn(states_, FlxInputState::JUST_PRESSED);
}
int KeyboardManager::firstJustReleased() const {
    return firstIn(states_, FlxInputState::JUST_RELEASED);
}

void KeyboardManager::reset() {
    states_.reset();
    typedText.clear();
    editKeys.clear();
    FlxInputEpoch::bump();
    // Without this the flags would keep showing the old states until the next update().
    refreshLists();
}

void KeyboardManager::pressKey(int code, int source) {
    if (FlxKey::isPhysical(code)) states_.press(code, source);
}
void KeyboardManager::releaseKey(int code, int source) {
    if (FlxKey::isPhysical(code)) states_.release(code, source);
}
namespace {
bool isEditKey(int code) {
    switch (code) {
    case FlxKey::BACKSPACE:
    case FlxKey::DELETE:
    case FlxKey::LEFT:
    case FlxKey::RIGHT:
    case FlxKey::HOME:
    case FlxKey::END:
    case FlxKey::ENTER:
        return true;
    default:
        return false;
    }
}
} // namespace

void KeyboardManager::handleEvent(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    if (e.type == T::TextInput) {
        pendingText_ += e.text;
        return;
    }
    if (e.type != T::KeyDown && e.type != T::KeyUp) return;
    // Injected events name the code; window events carry the backend's symbol for us to map.
    int code = e.key > 0                         ? e.key
               : (e.sym != 0 || e.scancode != 0) ? flxKeyFromBackend(e.sym, e.scancode)
                                                 : -1;
    if (!FlxKey::isPhysical(code)) return;
    // Recorded before the repeat check, so holding BACKSPACE keeps deleting: one press and three
    // repeats within a frame give four entries here but a single press in the states.
    if (e.type == T::KeyDown && isEditKey(code)) pendingEditKeys_.push_back(code);
    if (e.repeat) return;
    // The scancode serves as the source: left and right SHIFT share a code but differ in scancode,
    // so letting go of one leaves SHIFT held by the other.
    if (e.type == T::KeyDown)
        pressKey(code, e.scancode);
    else
        releaseKey(code, e.scancode);
}

void KeyboardManager::update() {
    states_.advance();
    typedText = std::move(pendingText_);
    // A moved-from string has unspecified contents; clearing it ensures that no text is delivered
    // twice.
    pendingText_.clear();
    editKeys = std::move(pendingEditKeys_);
    pendingEditKeys_.clear();
    FlxInputEpoch::bump();
    refreshLists();
}

void KeyboardManager::refreshLists() {
    pressed.refresh();
    justPressed.refresh();
    justReleased.refresh();
}

void KeyboardManager::startTextInput() {
    // Records the request itself, so it is set even when no backend has filled the seam.
    textInputActive_ = true;
    backendSetTextInput(true);
}

void KeyboardManager::stopTextInput() {
    textInputActive_ = false;
    backendSetTextInput(false);
}
