#pragma once

#include <string>

struct lua_State;

// The texts of script errors, all in UTF-8.

/// The message handler of every protected call: replaces the error value by its traceback.
int TracebackHandler(lua_State* state);

/// The error value on top of the state's stack, and then the thread's active functions with their variables.
/// Without a thread, those of the state itself.
[[nodiscard]] std::string BuildTraceback(lua_State* state, lua_State* thread = nullptr);

/// Names the status of a failed load or call, and adds the error value on top of the stack.
[[nodiscard]] std::string ScriptErrorText(lua_State* state, int status);
