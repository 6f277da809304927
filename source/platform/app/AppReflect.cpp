// The framework's globals. Never the save slot: a script could write any key into the player's save.
#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"

#include "platform/app/FPS.h"

void reflectApp() {
    REFLECT_STRUCT(LogFrontEnd, "flixel.system.frontEnds.LogFrontEnd").method("warn", &LogFrontEnd::warn);

    REFLECT_CLASS(FlxG, "flixel.FlxG")
        .staticField("width", &FlxG::width)
        .staticField("height", &FlxG::height)
        .staticReadOnly("elapsed", &FlxG::elapsed)
        .staticField("timeScale", &FlxG::timeScale)
        .staticProperty("updateFramerate", &FlxG::updateFramerate, &FlxG::setUpdateFramerate)
        .staticProperty("drawFramerate", &FlxG::drawFramerate, &FlxG::setDrawFramerate)
        .staticProperty("fullscreen", &FlxG::fullscreen, &FlxG::setFullscreen)
        .staticField("autoPause", &FlxG::autoPause)
        .staticReadOnly("log", &FlxG::log);

    // The frame-rate counter: the preferences show and hide it by name.
    REFLECT_CLASS(FPS, "openfl.display.FPS")
        .field("x", &FPS::x)
        .field("y", &FPS::y)
        .field("visible", &FPS::visible)
        .field("textColor", &FPS::textColor)
        .readOnly("currentFPS", &FPS::currentFPS);
}
