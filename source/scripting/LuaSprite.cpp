/*
 * Allocates script sprites from slot memory and registers their class, with its two flags, for
 * access by name.
 */
#include "scripting/LuaSprite.h"

#include "platform/reflect/Builder.h"
#include "platform/util/SlotPool.h"

std::shared_ptr<LuaSprite> LuaSprite::make(double x, double y) {
    return std::allocate_shared<LuaSprite>(SlotAllocator<LuaSprite>(), x, y);
}

void reflectLuaSprite() {
    REFLECT_CLASS(LuaSprite, "LuaSprite", FlxSprite)
        .field("wasAdded", &LuaSprite::wasAdded)
        .field("isInFront", &LuaSprite::isInFront)
        .instantiable();
}
