#pragma once
// The keyboard as the game reads it: one state per key code, advanced once per frame from the window's key
// events. `FlxG::keys.justPressed.ENTER` reads like the code it was ported from.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/DigitalStates.h"
#include "platform/input/FlxInput.h"
#include "platform/input/FlxKey.h"

struct PlatformEvent;
class KeyboardManager;

// One flag per named key for one query (pressed, just pressed or just released), refreshed whenever the
// key states change, so reads are plain field reads.
class FlxKeyList {
public:
    bool ANY = false;
#define FLX_KEY_FLAG(name, code) bool name = false;
    FLX_PHYSICAL_KEYS(FLX_KEY_FLAG)
#undef FLX_KEY_FLAG

    // The same query by code; ANY asks for any key.
    bool check(int code) const;

private:
    friend class KeyboardManager;
    FlxKeyList(const KeyboardManager& owner, int status) : owner_(&owner), status_(status) {}
    void refresh();
    const KeyboardManager* owner_;
    int status_;
};

class KeyboardManager {
public:
    KeyboardManager();
    KeyboardManager(const KeyboardManager&) = delete;
    KeyboardManager& operator=(const KeyboardManager&) = delete;

    FlxKeyList pressed;      // held down, including the frame it went down
    FlxKeyList justPressed;  // went down this frame
    FlxKeyList justReleased; // went up this frame

    // The state of one key (FlxInputState); RELEASED for codes without a key.
    int getState(int code) const;
    // True when the key (or, for ANY, some key) is in that state; PRESSED includes JUST_PRESSED and
    // RELEASED includes JUST_RELEASED.
    bool checkStatus(int code, int status) const;
    bool anyPressed(const std::vector<int>& codes) const;
    bool anyJustPressed(const std::vector<int>& codes) const;
    bool anyJustReleased(const std::vector<int>& codes) const;
    // The lowest code in that state, or NONE.
    int firstPressed() const;
    int firstJustPressed() const;
    int firstJustReleased() const;

    // Every key reads released; a key still held stays released until it is pressed again.
    void reset();

    // Feed the next frame's advance, as a key event would. `source` tells apart physical keys that share a
    // code (left and right SHIFT); the key only goes up when every source is up.
    void pressKey(int code, int source = 0);
    void releaseKey(int code, int source = 0);
    // Window and injected events: key downs and ups (OS repeats ignored) and text for the text widgets.
    void handleEvent(const PlatformEvent& e);
    // One frame: last frame's just-pressed keys become pressed, just-released ones released, then the
    // events queued since are applied.
    void update();

    // Text typed this frame (UTF-8) and the editing keys pressed this frame, repeats included (BACKSPACE,
    // DELETE, LEFT, RIGHT, HOME, END, ENTER), for the text fields of the editors.
    std::string typedText;
    std::vector<int> editKeys;
    // Asks the window for text events (composition, IME); off again when no field has focus.
    void startTextInput();
    void stopTextInput();
    bool textInputActive() const { return textInputActive_; }

private:
    void refreshLists();

    DigitalStates states_{FlxKey::CODE_LIMIT};
    std::string pendingText_;
    std::vector<int> pendingEditKeys_;
    bool textInputActive_ = false;
};
