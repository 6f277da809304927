#pragma once
// The player's preferences, read directly by every subsystem; loadPrefs and saveSettings move them to and
// from the save slots.
#include <array>
#include <string>
#include <vector>

#include "core/Controls.h"

class ClientPrefs {
public:
    static bool downScroll;
    static bool middleScroll;
    static bool showFPS;
    static bool flashing;
    static bool globalAntialiasing;
    static bool noteSplashes;
    static bool lowQuality;
    static int framerate;
    static bool cursing;
    static bool violence;
    static bool camZooms;
    static bool hideHud;
    static int noteOffset;
    // Per lane (left, down, up, right): [hue in degrees, saturation and brightness in hundredths].
    static std::vector<std::vector<int>> arrowHSV;
    static bool imagesPersist;
    static bool ghostTapping;
    static bool hideTime;

    // One row of the key-binding page: the control and its label.
    struct KeyBind {
        Control control;
        std::string label;
    };
    // Two key codes per row of keyBinds (row i owns entries 2i and 2i + 1); NONE is no key.
    static std::vector<int> defaultKeys;
    static std::vector<KeyBind> keyBinds;
    // The key table in force, as last saved; starts as a copy of defaultKeys.
    static std::vector<int> lastControls;

    // Writes every preference to the main slot and the key table to the controls slot; the other keys of
    // both slots stay as they are.
    static void saveSettings();
    // Reads the preferences present in the main slot (bound by the caller), applies the frame rate, the
    // counter's visibility and the cache persistence, then binds a saved key table. A damaged value is
    // replaced by its default, with a trace line.
    static void loadPrefs();
    // Sets the update and draw rates to `framerate`, in the order that never lets draws outrun updates.
    static void applyFramerate();
    // Makes a copy of newKeys the table in force on player one's actions.
    static void reloadControls(const std::vector<int>& newKeys);
    // Binds (unbinds) each row's keys to its control; NONE entries are skipped.
    static void loadControls(const std::vector<int>& keys);
    static void removeControls(const std::vector<int>& keys);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectClientPrefs();
