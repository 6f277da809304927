/*
 * Fills ScriptHost::factory, so code knowing only that interface receives a TembraLua that has
 * already tried loading its script.
 */
#include "scripting/Scripting.h"

#include "gameplay/ScriptHost.h"
#include "scripting/LuaSprite.h"
#include "scripting/TembraLua.h"

void registerScripting() {
    reflectLuaSprite();
    reflectTembraLua();
    ScriptHost::factory = [](const std::string& path) -> std::shared_ptr<ScriptHost> {
        return TembraLua::create(path);
    };
}
