#pragma once

struct lua_State;

/// Registers every family of script functions in a new state.
void OpenScriptApi(lua_State* state);

/// Hands the script API to the script host. Call it before the first ReloadScript.
void connect_script_api();
