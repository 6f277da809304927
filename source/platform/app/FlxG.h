#pragma once
// Process-wide access to the running game, as the game's code expects it. Each module defines its own
// front end (sound, keys, cameras, save, ...) in its own folder; this header only declares them.
#include <cstdint>
#include <memory>

#include "platform/app/FrameHooks.h"

class FlxGame;
class FlxState;
class FlxCamera;
class SoundFrontEnd;
class KeyboardManager;
class GamepadManager;
class MouseManager;
class InputFrontEnd;
class FlxSave;
class CameraFrontEnd;
class BitmapFrontEnd;
class FlxRandom;
class Dynamic;

// FlxG.log: warnings, as trace lines.
class LogFrontEnd {
public:
    void warn(const Dynamic& message) const;
};

struct FlxRectValue {
    double x = 0, y = 0, width = 0, height = 0;
    void set(double x_, double y_, double w, double h) { x = x_, y = y_, width = w, height = h; }
};

class FlxG {
public:
    static int width;
    static int height;
    static double elapsed;
    static double maxElapsed;
    static bool fixedTimestep;
    static double timeScale; // unused by the game; scripts may read it
    static bool autoPause;
    static FlxRectValue worldBounds;

    static FlxGame* game;
    static std::shared_ptr<FlxState> state;

    // Rates are clamped to [1, 1000]: a damaged save could ask for 0.
    static int updateFramerate();
    static void setUpdateFramerate(int fps);
    static int drawFramerate();
    static void setDrawFramerate(int fps);

    static bool fullscreen();
    static void setFullscreen(bool on);

    // Deferred to the start of the next frame; the last request before then wins.
    static void switchState(std::shared_ptr<FlxState> next);
    static void resetState();

    // The camera objects without a list of their own draw on.
    static std::shared_ptr<FlxCamera> defaultCamera();

    // Defined by their modules.
    static std::shared_ptr<FlxCamera> camera;
    static CameraFrontEnd cameras;
    static SoundFrontEnd sound;
    static KeyboardManager keys;
    static GamepadManager gamepads;
    static MouseManager mouse;
    static InputFrontEnd inputs;
    static FlxSave save;
    static BitmapFrontEnd bitmap;
    static FlxRandom random;
    static LogFrontEnd log;
};
