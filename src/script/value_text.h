#pragma once

#include <string>

struct lua_State;

/// Whether a table shows its content, and a userdata what its "__tostring" says, in place of the address alone.
struct dump_options_t {
    bool expand = true;
    bool expand_nested = true;
};

/// A value as tracebacks write it, in UTF-8. A table that lies inside itself or very deep shows only its address,
/// and a very long text ends in "...".
[[nodiscard]] std::string DumpScriptValue(lua_State* state, int index, dump_options_t options = {});
