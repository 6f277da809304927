/*
 * Copies values between the host and the Lua stack by walking them recursively. Going out,
 * pushValue switches on the kind and builds tables for arrays and records; coming in, readValue
 * gathers a table's pairs and leaves Conv::fromLuaTable to shape them. Both count depth against
 * Conv::kLuaDepthLimit, and what cannot cross becomes nil or null.
 */
#include "scripting/LuaValues.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/Conv.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Trace.h"

namespace LuaValues {

namespace {

const char* kindName(const Dynamic& v) {
    if (v.isFunction()) return "function";
    if (v.isObject()) return v.objectPtr()->className();
    return "value";
}

// Leaves exactly one value on the stack on each path, nil on failure, because the lua_rawseti and
// lua_rawset calls below count on the table being at a fixed place under it.
void pushValue(lua_State* L, const Dynamic& v, int depth) {
    // Each nesting level holds a table and one value above it.
    if (!lua_checkstack(L, 3)) {
        trace("value nested too deep for a script");
        lua_pushnil(L);
        return;
    }
    switch (v.kind()) {
    case Dynamic::Kind::Null:
        lua_pushnil(L);
        return;
    case Dynamic::Kind::Bool:
        lua_pushboolean(L, v.asBool());
        return;
    case Dynamic::Kind::Int:
        lua_pushinteger(L, v.asInt());
        return;
    case Dynamic::Kind::Float:
        lua_pushnumber(L, v.asFloat());
        return;
    case Dynamic::Kind::String: {
        std::string s = v.asString();
        lua_pushlstring(L, s.data(), s.size());
        return;
    }
    default:
        break;
    }
    // Plain values have returned by now, so only nested arrays, records and objects are held to
    // the limit.
    if (depth >= Conv::kLuaDepthLimit) {
        trace("value nested too deep for a script: not supported");
        lua_pushnil(L);
        return;
    }
    if (v.isArray()) {
        const auto& arr = v.arrayPtr();
        size_t n = arr->size();
        // Only a size hint, capped at 1,048,576 so that the cast to int cannot overflow; a longer
        // array still grows as it fills.
        lua_createtable(L, static_cast<int>(std::min<size_t>(n, 1u << 20)), 0);
        for (size_t i = 0; i < n; ++i) {
            Dynamic e = arr->get(i);
            // A null leaves a gap rather than shifting what follows: [a, null, c] fills slots 1
            // and 3.
            if (e.isNull()) continue;
            pushValue(L, e, depth + 1);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
        return;
    }
    if (v.isRecord()) {
        const auto& entries = v.recordPtr()->entries();
        lua_createtable(L, 0, static_cast<int>(entries.size()));
        for (const auto& [key, value] : entries) {
            lua_pushlstring(L, key.data(), key.size());
            pushValue(L, value, depth + 1);
            lua_rawset(L, -3);
        }
        return;
    }
    if (v.isObject()) {
        Dynamic rec = Reflect::asRecord(v);
        if (rec.isRecord()) {
            pushValue(L, rec, depth);
            return;
        }
    }
    trace("a ", kindName(v), " cannot reach a script: not supported");
    lua_pushnil(L);
}

Dynamic readValue(lua_State* L, int index, int depth, std::vector<const void*>& tables) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return Dynamic();
    case LUA_TBOOLEAN:
        return Dynamic(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        return Conv::fromLuaNumber(lua_tonumber(L, index));
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return Dynamic(std::string(s, n));
    }
    case LUA_TTABLE:
        break;
    default:
        trace("return value not supported");
        return Dynamic();
    }
    const void* self = lua_topointer(L, index);
    // The list holds just the chain of tables being read, not those already finished: a table met
    // again inside itself is refused, while one shared by two siblings is read twice.
    if (depth >= Conv::kLuaDepthLimit || std::find(tables.begin(), tables.end(), self) != tables.end()) {
        trace("a table that holds itself or nests too deep: not supported");
        return Dynamic();
    }
    if (!lua_checkstack(L, 2)) return Dynamic();
    // Made absolute because the pushes below would shift a negative index: with 5 values on the
    // stack, -1 becomes 5.
    if (index < 0) index = lua_gettop(L) + index + 1;
    tables.push_back(self);
    std::vector<std::pair<Dynamic, Dynamic>> entries;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        int top = lua_gettop(L);
        // Neither read converts in place, so lua_next keeps its key.
        Dynamic key = readValue(L, top - 1, depth + 1, tables);
        Dynamic value = readValue(L, top, depth + 1, tables);
        entries.emplace_back(std::move(key), std::move(value));
        // Drops the value and leaves the key, which lua_next needs to find the next pair.
        lua_pop(L, 1);
    }
    tables.pop_back();
    return Conv::fromLuaTable(entries);
}

} // namespace

void push(lua_State* L, const Dynamic& v) {
    pushValue(L, v, 0);
}

Dynamic read(lua_State* L, int index) {
    std::vector<const void*> tables;
    return readValue(L, index, 0, tables);
}

} // namespace LuaValues
