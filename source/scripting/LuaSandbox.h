#pragma once
// The libraries a song script gets: base without dofile, loadfile and newproxy (load and loadstring take
// text only), table, string without dump, math, bit, and os reduced to time, clock, date and difftime. No io,
// package, debug, ffi or jit. print writes to the trace output.
#include <lua.hpp>

namespace LuaSandbox {

void open(lua_State* L);

} // namespace LuaSandbox
