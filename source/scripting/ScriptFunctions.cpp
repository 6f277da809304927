/*
 * Turns the loosely typed arguments of a script call into C++ values and lists the callable
 * functions by name. A body receives a ScriptArgs and picks arguments by zero-based position; each
 * reader checks has first and otherwise returns no value or the caller's fallback. Conversions go
 * through Conv, so the bodies need no type checks of their own.
 */
#include "scripting/ScriptFunctions.h"

#include "platform/reflect/Conv.h"
#include "scripting/ScriptFunctionBodies.h"

// Lets a body tell a missing argument from an empty one: accessPropertyFirst relies on this to
// begin at the gameplay screen when no class is named.
std::optional<std::string> ScriptArgs::string(size_t i) const {
    if (!has(i)) return std::nullopt;
    return Conv::toString(values_[i]);
}

std::string ScriptArgs::text(size_t i, const std::string& fallback) const {
    return has(i) ? Conv::toString(values_[i]) : fallback;
}

// The check comes first because values_[i] must not be read past the end: a script may pass fewer
// arguments than the body reads.
int32_t ScriptArgs::integer(size_t i, int32_t fallback) const {
    return has(i) ? Conv::toInt(values_[i]) : fallback;
}

// For example, playSound reads number(1, 1), so a call with just a sound name gets 1.
double ScriptArgs::number(size_t i, double fallback) const {
    return has(i) ? Conv::toFloat(values_[i]) : fallback;
}

bool ScriptArgs::flag(size_t i, bool fallback) const {
    return has(i) ? Conv::toBool(values_[i]) : fallback;
}

// A new function needs a declaration in ScriptFunctionBodies.h, a definition in a group file and a
// row here; without the row it compiles but is absent from the table.
const std::vector<ScriptFunctionEntry>& scriptFunctions() {
    using namespace ScriptBodies;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Each row pairs a name with its function by hand, and nothing checks that the
    // two agree.
    static const std::vector<ScriptFunctionEntry> table = {
        {"getProperty", getProperty},
        {"setProperty", setProperty},
        {"getPropertyFromGroup", getPropertyFromGroup},
        {"setPropertyFromGroup", setPropertyFromGroup},
        {"removeFromGroup", removeFromGroup},
        {"getPropertyFromClass", getPropertyFromClass},
        {"setPropertyFromClass", setPropertyFromClass},
        {"accessPropertyFirst", accessPropertyFirst},
        {"accessPropertyFromGroupFirst", accessPropertyFromGroupFirst},
        {"accessProperty", accessProperty},
        {"accessPropertyFromGroup", accessPropertyFromGroup},
        {"getAccessedPropertyValue", getAccessedPropertyValue},
        {"setAccessedPropertyValue", setAccessedPropertyValue},
        {"getAccessedPropertyValueFromGroup", getAccessedPropertyValueFromGroup},
        {"setAccessedPropertyValueFromGroup", setAccessedPropertyValueFromGroup},
        {"doTweenX", doTweenX},
        {"doTweenY", doTweenY},
        {"doTweenAlpha", doTweenAlpha},
        {"doTweenZoom", doTweenZoom},
        {"doTweenColor", doTweenColor},
        {"cancelTween", cancelTween},
        {"runTimer", runTimer},
        {"cancelTimer", cancelTimer},
        {"addScore", addScore},
        {"addMisses", addMisses},
        {"addHits", addHits},
        {"setScore", setScore},
        {"setMisses", setMisses},
        {"setHits", setHits},
        {"getColorFromHex", getColorFromHex},
        {"keyJustPressed", keyJustPressed},
        {"keyPressed", keyPressed},
        {"keyReleased", keyReleased},
        {"addCharacterToList", addCharacterToList},
        {"triggerEvent", triggerEvent},
        {"playSound", playSound},
        {"startCountdown", startCountdown},
        {"getSongPosition", getSongPosition},
        {"getCharacterX", getCharacterX},
        {"setCharacterX", setCharacterX},
        {"getCharacterY", getCharacterY},
        {"setCharacterY", setCharacterY},
        {"cameraSetTarget", cameraSetTarget},
        {"setRatingPercent", setRatingPercent},
        {"setRatingString", setRatingString},
        {"getMouseX", getMouseX},
        {"getMouseY", getMouseY},
        {"spawnNoteSplashes", spawnNoteSplashes},
        {"characterPlayAnim", characterPlayAnim},
        {"characterDance", characterDance},
        {"makeLuaSprite", makeLuaSprite},
        {"makeAnimatedLuaSprite", makeAnimatedLuaSprite},
        {"luaSpriteAddAnimationByPrefix", luaSpriteAddAnimationByPrefix},
        {"luaSpriteAddAnimationByIndices", luaSpriteAddAnimationByIndices},
        {"luaSpritePlayAnimation", luaSpritePlayAnimation},
        {"setLuaSpriteScrollFactor", setLuaSpriteScrollFactor},
        {"addLuaSprite", addLuaSprite},
        {"removeLuaSprite", removeLuaSprite},
        {"getPropertyLuaSprite", getPropertyLuaSprite},
        {"setPropertyLuaSprite", setPropertyLuaSprite},
        {"startDialogue", startDialogue},
    };
    return table;
}
