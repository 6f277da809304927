# Compiles one-line files with the game library's own include path: a core header must compile, and every
# SDL, GL, OpenAL and LuaJIT header must not. Run by CTest (layers.compile).
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(d ${dirs})
  list(APPEND flags "-I${d}")
endforeach()
file(MAKE_DIRECTORY ${WORK})

# The control: with these flags a game header compiles, so the failures below come from the headers.
file(WRITE ${WORK}/control.cpp "#include \"core/GameState.h\"\n")
execute_process(COMMAND ${CXX} ${flags} ${WORK}/control.cpp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a game header does not compile with the game's include path:\n${err}")
endif()

set(compiled)
foreach(h SDL.h SDL2/SDL.h SDL_keycode.h SDL_image.h SDL_ttf.h AL/al.h AL/alc.h epoxy/gl.h GL/gl.h
          lua.hpp luajit-2.1/lua.hpp)
  string(MAKE_C_IDENTIFIER ${h} id)
  file(WRITE ${WORK}/${id}.cpp "#include <${h}>\n")
  execute_process(COMMAND ${CXX} ${flags} ${WORK}/${id}.cpp RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    list(APPEND compiled ${h})
  endif()
endforeach()
if(compiled)
  message(FATAL_ERROR "game code can include: ${compiled}")
endif()
