#pragma once
// Values across the Lua boundary. Host to Lua: null, flags, numbers, strings, arrays and records (and value
// structs that stand for records) cross; objects and functions arrive as nil, with a trace. Lua to host:
// nil, booleans, numbers (an Int only when whole and within -1..255), strings and tables cross; functions,
// userdata and threads arrive as null, with a trace. Tables that hold themselves, or nest deeper than the
// limit, arrive as null instead of looping.
#include <lua.hpp>

#include "platform/util/Dynamic.h"

namespace LuaValues {

void push(lua_State* L, const Dynamic& v);
Dynamic read(lua_State* L, int index);

} // namespace LuaValues
