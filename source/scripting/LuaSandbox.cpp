#include "scripting/LuaSandbox.h"

#include <string>

#include "platform/util/Trace.h"

namespace LuaSandbox {

namespace {

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// load(chunk [, chunkname [, mode [, env]]]) and loadstring(s [, chunkname]) with the mode forced to text:
// precompiled chunks are not verified by the engine.
int loadText(lua_State* L) {
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    if (n >= 2)
        lua_pushvalue(L, 2);
    else
        lua_pushnil(L);
    lua_pushliteral(L, "t");
    int args = 3;
    if (n >= 4 && lua_toboolean(L, lua_upvalueindex(2))) {
        lua_pushvalue(L, 4);
        ++args;
    }
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L) - n;
}

int printToTrace(lua_State* L) {
    int n = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(s, len);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    trace(line);
    return 0;
}

void keepOnly(lua_State* L, const char* library, std::initializer_list<const char*> names) {
    lua_getglobal(L, library);
    lua_newtable(L);
    for (const char* name : names) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, library);
    lua_pop(L, 1);
}

void setLoader(lua_State* L, const char* name, bool takesEnv) {
    lua_getglobal(L, "load");
    lua_pushboolean(L, takesEnv);
    lua_pushcclosure(L, loadText, 2);
    lua_setglobal(L, name);
}

} // namespace

void open(lua_State* L) {
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    keepOnly(L, LUA_OSLIBNAME, {"time", "clock", "date", "difftime"});

    // loadstring first: both wrap the engine's own load, which setLoader reads from the global.
    setLoader(L, "loadstring", false);
    setLoader(L, "load", true);
    // newproxy is the only way to a finalizer, and finalizers run with the count hook off: one that never
    // returned could not be stopped.
    for (const char* name : {"dofile", "loadfile", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
    lua_register(L, "print", printToTrace);
}

} // namespace LuaSandbox
