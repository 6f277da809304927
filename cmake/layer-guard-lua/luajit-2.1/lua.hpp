// Shadows the system header outside the script host.
#error "only source/scripting includes LuaJIT headers"
