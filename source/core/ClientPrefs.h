#pragma once
// The player's preferences, read directly by every subsystem; loadPrefs and saveSettings move them to and
// from the save slots.
#include <array>
#include <vector>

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
};
