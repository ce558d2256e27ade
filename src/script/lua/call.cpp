/*
 * Runs a Lua function in protected mode and ties the stack space of its results to a C++ object.
 * call_t notes the stack height, and its user pushes above that; finish then hands the host, the
 * height and the duty to clean up to call_result_t. Results cut the stack back when destroyed, so
 * those of nested calls must go in reverse order.
 */
#include "script/lua/call.h"

#include "script/host.h"
#include "script/traceback.h"

#include <stdexcept>
#include <utility>

namespace velmora::lua {

call_result_t::call_result_t(std::shared_ptr<CLuaScript> host, lua_State* state, int base, bool ok)
    : host_(std::move(host)), state_(state), base_(base), count_(lua_gettop(state) - base), ok_(ok) {}

call_result_t::call_result_t(call_result_t&& other) noexcept
    : host_(std::move(other.host_)), state_(std::exchange(other.state_, nullptr)), base_(other.base_),
      count_(std::exchange(other.count_, 0)), ok_(std::exchange(other.ok_, false)) {}

call_result_t::~call_result_t() {
    if (state_) {
        // A host held here is released only after this body, so the state is still open.
        lua_settop(state_, base_);
    }
}

std::string_view call_result_t::error_text() const {
    const char* text = !ok_ && count_ > 0 ? lua_tostring(state_, index(0)) : nullptr;
    return text ? text : "";
}

call_t::call_t(lua_State* state) : host_(script_host()), state_(state), base_(lua_gettop(state)) {}

call_t::~call_t() {
    if (base_ != spent) {
        lua_settop(state_, base_);
    }
}

call_result_t call_t::invoke() {
    if (base_ == spent) {
        throw std::logic_error("a script call was made twice");
    }
    // With nothing pushed, nil takes the function's place, and the call fails as an ordinary Lua
    // error.
    if (lua_gettop(state_) <= base_) {
        lua_pushnil(state_);
    }
    const int argument_count = lua_gettop(state_) - base_ - 1;
    const int handler = host_ ? base_ + 1 : 0;
    if (handler != 0) {
        lua_pushcfunction(state_, TracebackHandler);
        lua_insert(state_, handler);
    }
    const int status = lua_pcall(state_, argument_count, LUA_MULTRET, handler);
    // Taking the handler out moves the first result down to base_ + 1, where index() looks for it.
    if (handler != 0) {
        lua_remove(state_, handler);
    }
    return finish(status == 0);
}

call_result_t call_t::call(bool optional) {
    if (optional && base_ != spent && lua_isnil(state_, base_ + 1)) {
        lua_settop(state_, base_);
        return finish(true);
    }
    return invoke();
}

call_result_t call_t::finish(bool ok) {
    return {std::move(host_), state_, std::exchange(base_, spent), ok};
}

} // namespace velmora::lua
