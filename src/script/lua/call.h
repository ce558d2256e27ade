#pragma once

#include "script/lua/stack.h"

#include <memory>
#include <string_view>

class CLuaScript;

namespace velmora::lua {

/// The outcome of a call_t. The results, or the error's traceback, stay on the stack while it lives.
class call_result_t {
public:
    call_result_t(call_result_t&& other) noexcept;
    call_result_t& operator=(call_result_t&&) = delete;
    ~call_result_t();

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] lua_State* state() const { return state_; }
    [[nodiscard]] int count() const { return count_; }
    /// The stack index of a result; the first is number 0.
    [[nodiscard]] int index(int number) const { return base_ + 1 + number; }
    /// Why the call failed; empty when it did not.
    [[nodiscard]] std::string_view error_text() const;

private:
    friend class call_t;
    call_result_t(std::shared_ptr<CLuaScript> host, lua_State* state, int base, bool ok);

    std::shared_ptr<CLuaScript> host_;
    lua_State* state_;
    int base_;
    int count_;
    bool ok_;
};

/// A protected call, for arguments and results that CallScriptFunction cannot carry. Make it, push the function and its
/// arguments, and call once. A failure is not logged and halts nothing.
class call_t {
public:
    explicit call_t(lua_State* state);
    ~call_t();
    call_t(const call_t&) = delete;
    call_t& operator=(const call_t&) = delete;

    call_result_t invoke();
    /// With optional, a function that is nil counts as a success without results.
    call_result_t call(bool optional);

private:
    static constexpr int spent = -1;

    call_result_t finish(bool ok);

    std::shared_ptr<CLuaScript> host_; ///< keeps the state open, should the call close the host
    lua_State* state_;
    int base_;
};

} // namespace velmora::lua
