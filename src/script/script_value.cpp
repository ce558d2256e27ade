#include "script/script_value.h"

#include "script/marshal.h"

namespace {

void push_value(lua_State* state, const ScriptValue& value) {
    if (value.is_boolean()) {
        script::push(state, value.boolean());
    } else if (value.is_number()) {
        script::push(state, value.number());
    } else if (value.is_string()) {
        script::push(state, value.text());
    } else {
        lua_pushnil(state);
    }
}

ScriptValue value_at(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN: return lua_toboolean(state, index) != 0;
    case LUA_TNUMBER: return lua_tonumber(state, index);
    case LUA_TSTRING: return lua_tostring(state, index);
    default: return {};
    }
}

} // namespace

int push_script_values(lua_State* state, const script_values_t& values) {
    for (const ScriptValue& value : values) {
        push_value(state, value);
    }
    return static_cast<int>(values.size());
}

script_values_t pop_script_values(lua_State* state, int count) {
    script_values_t values;
    values.reserve(count);
    for (int index = -count; index < 0; ++index) {
        values.push_back(value_at(state, index));
    }
    return values;
}
