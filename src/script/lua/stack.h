#pragma once

#include <lua.hpp>

#include <functional>
#include <string_view>

// Lua is built as C++: a script error is an exception, so it runs destructors. Never swallow one with catch (...).

namespace velmora::lua {

/// A place on a Lua stack that stays the same when more is pushed.
struct stack_ref_t {
    stack_ref_t(lua_State* owner, int place)
        : state(owner), index(place < 0 && place > LUA_REGISTRYINDEX ? lua_gettop(owner) + 1 + place : place) {}

    lua_State* state;
    int index;
};

/// Drops what was pushed while it lived. Not for a function whose Lua errors must reach the script: the error value is
/// on the stack too.
class stack_top_guard_t {
public:
    explicit stack_top_guard_t(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~stack_top_guard_t() { lua_settop(state_, top_); }
    stack_top_guard_t(const stack_top_guard_t&) = delete;
    stack_top_guard_t& operator=(const stack_top_guard_t&) = delete;

    [[nodiscard]] int top() const { return top_; }

private:
    lua_State* state_;
    int top_;
};

// These two never raise a script error, whatever metatable the scripts gave their globals.

/// Pushes nil when the look-up fails.
void push_global(lua_State* state, std::string_view name);
/// Pops the value.
void set_global(lua_State* state, std::string_view name);

/// Runs the initialiser once for each state. The global named by the key remembers that it ran.
void bind_once(lua_State* state, std::string_view key, const std::function<void(lua_State*)>& initialiser);

} // namespace velmora::lua
