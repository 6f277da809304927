// Sprites a script makes under its own tags: still or animated, put behind or in front of the characters,
// read and written by path, removed again.
#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/reflect/Conv.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/StringTools.h"
#include "scripting/LuaSprite.h"
#include "scripting/ScriptFunctionBodies.h"
#include "scripting/TembraLua.h"

namespace {

// Looks up with find, not operator[], so asking for an unknown tag leaves no empty entry in the
// map. Callers take null as nothing to do.
std::shared_ptr<LuaSprite> spriteOf(TembraLua& host, const std::string& tag) {
    auto it = host.sprites.find(tag);
    return it == host.sprites.end() ? nullptr : it->second;
}

// The group a sprite goes into: the back one is drawn before the characters, the front one after them.
std::shared_ptr<FlxGroup> stageGroup(TembraLua& host, bool front) {
    // The weak pointer is empty when the host was loaded outside a PlayState or that screen is
    // gone, so callers must expect a null group.
    auto ps = host.lePlayState.lock();
    if (!ps) return nullptr;
    return front ? ps->foregroundGroup : ps->backgroundGroup;
}

// Only stores the sprite under its tag; nothing puts it in a group until addLuaSprite does.
// Argument 1, the image, is left to the caller.
std::shared_ptr<LuaSprite> makeSprite(TembraLua& host, const ScriptArgs& args) {
    std::string tag = args.text(0);
    // Must come before the map entry is overwritten, or an earlier sprite already on stage would
    // stay in its group with no tag to reach it by.
    host.resetSpriteTag(tag);
    auto sprite = LuaSprite::make(args.number(2), args.number(3));
    sprite->antialiasing = ClientPrefs::globalAntialiasing;
    host.sprites[tag] = sprite;
    return sprite;
}

} // namespace

void TembraLua::resetSpriteTag(const std::string& tag) {
    auto it = sprites.find(tag);
    if (it == sprites.end()) return;
    // This reference keeps the sprite alive once the erase drops the map's own.
    std::shared_ptr<LuaSprite> sprite = it->second;
    sprites.erase(it);
    if (!sprite) return;
    sprite->kill();
    if (sprite->wasAdded)
        if (auto group = stageGroup(*this, sprite->isInFront)) group->remove(sprite, true);
    sprite->destroy();
}

namespace ScriptBodies {

SCRIPT_BODY(makeLuaSprite) {
    auto sprite = makeSprite(host, args);
    std::string image = args.text(1);
    sprite->loadGraphic(Paths::image(image));
    // Drawn but not updated: a still picture neither moves nor animates unless the script makes it active.
    sprite->active = false;
    return Dynamic();
}

SCRIPT_BODY(makeAnimatedLuaSprite) {
    auto sprite = makeSprite(host, args);
    sprite->setFrames(Paths::getSparrowAtlas(args.text(1)));
    return Dynamic();
}

SCRIPT_BODY(luaSpriteAddAnimationByPrefix) {
    if (auto sprite = spriteOf(host, args.text(0))) {
        std::string name = args.text(1);
        sprite->animation.addByPrefix(name, args.text(2), args.integer(3, 24), args.flag(4, true));
        // Plays only while nothing is current: adding "idle" and then "hit" leaves "idle" playing.
        if (!sprite->animation.curAnim) sprite->animation.play(name, true);
    }
    return Dynamic();
}

SCRIPT_BODY(luaSpriteAddAnimationByIndices) {
    if (auto sprite = spriteOf(host, args.text(0))) {
        std::string name = args.text(1);
        std::vector<int> indices;
        // The trim covers just the ends of the whole list, so "0, 1" hands "0" and " 1" to
        // readInt.
        for (const std::string& piece : StringTools::split(StringTools::trim(args.text(3)), ","))
            indices.push_back(Conv::readInt(piece));
        sprite->animation.addByIndices(name, args.text(2), indices, "", args.integer(4, 24), false);
        if (!sprite->animation.curAnim) sprite->animation.play(name, true);
    }
    return Dynamic();
}

SCRIPT_BODY(luaSpritePlayAnimation) {
    if (auto sprite = spriteOf(host, args.text(0))) sprite->animation.play(args.text(1), args.flag(2));
    return Dynamic();
}

SCRIPT_BODY(setLuaSpriteScrollFactor) {
    if (auto sprite = spriteOf(host, args.text(0))) sprite->scrollFactor.set(args.number(1), args.number(2));
    return Dynamic();
}

SCRIPT_BODY(addLuaSprite) {
    auto sprite = spriteOf(host, args.text(0));
    // A second add is ignored, even with the other `front` value. Changing sides means making the
    // sprite again, since removal also forgets the tag.
    if (!sprite || sprite->wasAdded) return Dynamic();
    bool front = args.flag(1);
    auto group = stageGroup(host, front);
    if (!group) return Dynamic();
    group->add(sprite);
    // Both flags are set only after the add succeeded; resetSpriteTag relies on them to find the
    // group holding the sprite.
    sprite->isInFront = front;
    sprite->wasAdded = true;
    return Dynamic();
}

SCRIPT_BODY(removeLuaSprite) {
    host.resetSpriteTag(args.text(0));
    return Dynamic();
}

SCRIPT_BODY(getPropertyLuaSprite) {
    auto sprite = spriteOf(host, args.text(0));
    // An unknown tag reads as null, just like a property holding null.
    return sprite ? Reflect::getPath(Dynamic(ObjectPtr(sprite)), args.text(1)) : Dynamic();
}

// A missing value is written as null; the write is not skipped.
SCRIPT_BODY(setPropertyLuaSprite) {
    if (auto sprite = spriteOf(host, args.text(0)))
        Reflect::setPath(Dynamic(ObjectPtr(sprite)), args.text(1), args.any(2));
    return Dynamic();
}

} // namespace ScriptBodies
