#include "script/lua/stack.h"

#include "script/marshal.h"

namespace velmora::lua {
namespace {

int look_up_global(lua_State* state) {
    lua_gettable(state, LUA_GLOBALSINDEX);
    return 1;
}

void push_raw_global(lua_State* state, std::string_view name) {
    script::push(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
}

} // namespace

void push_global(lua_State* state, std::string_view name) {
    push_raw_global(state, name);
    if (!lua_isnil(state, -1)) {
        return;
    }
    lua_pop(state, 1);
    lua_pushcfunction(state, look_up_global);
    script::push(state, name);
    if (lua_pcall(state, 1, 1, 0) != 0) {
        lua_pop(state, 1);
        lua_pushnil(state);
    }
}

void set_global(lua_State* state, std::string_view name) {
    script::push(state, name);
    lua_insert(state, -2);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

void bind_once(lua_State* state, std::string_view key, const std::function<void(lua_State*)>& initialiser) {
    static char marker;
    if (!state) {
        return;
    }
    const stack_top_guard_t guard(state);
    push_raw_global(state, key);
    if (lua_touserdata(state, -1) == &marker) {
        return;
    }
    lua_pop(state, 1);
    lua_pushlightuserdata(state, &marker);
    set_global(state, key);
    initialiser(state);
}

} // namespace velmora::lua
