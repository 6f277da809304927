#include "scripting/LuaSprite.h"

#include "platform/reflect/Builder.h"

void reflectLuaSprite() {
    REFLECT_CLASS(LuaSprite, "LuaSprite", FlxSprite)
        .field("wasAdded", &LuaSprite::wasAdded)
        .field("isInFront", &LuaSprite::isInFront)
        .instantiable();
}
