#pragma once

struct lua_State;

/// What the host itself adds to Lua's standard libraries.
namespace script {

/// A `print` that writes to the log. It also reports an error outside any protected call, which ends the program.
void open_print(lua_State* state);
/// The tables `bit32` and `flag32`.
void open_bit_libraries(lua_State* state);
/// `coroutine_resume`: coroutine.resume, with the coroutine's traceback in place of its error.
void open_coroutine_resume(lua_State* state);

/// Small functions for argument lists, numbers, texts and folder listings.
void bind_host_globals(lua_State* state);

} // namespace script
