/*
 * Declares the functions that scripts can call, so that the group files define them and
 * ScriptFunctions.cpp can put them in its table. Each has the same signature, taking the host and
 * the arguments and returning a Dynamic, which is what lets a single table hold them.
 */
#pragma once
// The bodies behind the script function table, one file per group.
#include "scripting/ScriptFunctions.h"

namespace ScriptBodies {

// Serves for declarations, with a semicolon, and for definitions, with a body, so a signature
// change is made here alone. The unused marks spare bodies that ignore host or args a warning.
#define SCRIPT_BODY(name)                                                                                    \
    Dynamic name([[maybe_unused]] TembraLua& host, [[maybe_unused]] const ScriptArgs& args)

// Properties, class statics, group members and remembered objects.
SCRIPT_BODY(getProperty);
SCRIPT_BODY(setProperty);
SCRIPT_BODY(getPropertyFromGroup);
SCRIPT_BODY(setPropertyFromGroup);
// Arguments 2 and 3, when true, skip the group member's kill and destroy.
SCRIPT_BODY(removeFromGroup);
SCRIPT_BODY(getPropertyFromClass);
SCRIPT_BODY(setPropertyFromClass);
// The two First functions start a tag's chain; the six after them work only on a tag already
// remembered.
SCRIPT_BODY(accessPropertyFirst);
SCRIPT_BODY(accessPropertyFromGroupFirst);
SCRIPT_BODY(accessProperty);
SCRIPT_BODY(accessPropertyFromGroup);
SCRIPT_BODY(getAccessedPropertyValue);
SCRIPT_BODY(setAccessedPropertyValue);
SCRIPT_BODY(getAccessedPropertyValueFromGroup);
SCRIPT_BODY(setAccessedPropertyValueFromGroup);

// Tweens and timers.
SCRIPT_BODY(doTweenX);
SCRIPT_BODY(doTweenY);
SCRIPT_BODY(doTweenAlpha);
SCRIPT_BODY(doTweenZoom);
SCRIPT_BODY(doTweenColor);
SCRIPT_BODY(cancelTween);
SCRIPT_BODY(runTimer);
SCRIPT_BODY(cancelTimer);

// Game control.
SCRIPT_BODY(addScore);
SCRIPT_BODY(addMisses);
SCRIPT_BODY(addHits);
SCRIPT_BODY(setScore);
SCRIPT_BODY(setMisses);
SCRIPT_BODY(setHits);
SCRIPT_BODY(getColorFromHex);
SCRIPT_BODY(keyJustPressed);
SCRIPT_BODY(keyPressed);
SCRIPT_BODY(keyReleased);
SCRIPT_BODY(addCharacterToList);
SCRIPT_BODY(triggerEvent);
SCRIPT_BODY(playSound);
SCRIPT_BODY(startCountdown);
SCRIPT_BODY(getSongPosition);
SCRIPT_BODY(getCharacterX);
SCRIPT_BODY(setCharacterX);
SCRIPT_BODY(getCharacterY);
SCRIPT_BODY(setCharacterY);
SCRIPT_BODY(cameraSetTarget);
SCRIPT_BODY(setRatingPercent);
SCRIPT_BODY(setRatingString);
SCRIPT_BODY(getMouseX);
SCRIPT_BODY(getMouseY);
SCRIPT_BODY(spawnNoteSplashes);
SCRIPT_BODY(characterPlayAnim);
SCRIPT_BODY(characterDance);
SCRIPT_BODY(startDialogue);

// Script sprites.
SCRIPT_BODY(makeLuaSprite);
SCRIPT_BODY(makeAnimatedLuaSprite);
SCRIPT_BODY(luaSpriteAddAnimationByPrefix);
SCRIPT_BODY(luaSpriteAddAnimationByIndices);
SCRIPT_BODY(luaSpritePlayAnimation);
SCRIPT_BODY(setLuaSpriteScrollFactor);
SCRIPT_BODY(addLuaSprite);
SCRIPT_BODY(removeLuaSprite);
SCRIPT_BODY(getPropertyLuaSprite);
SCRIPT_BODY(setPropertyLuaSprite);

} // namespace ScriptBodies
