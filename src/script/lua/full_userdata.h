#pragma once

#include "script/lua/stack.h"

#include <memory>

namespace velmora::lua {

/// The base of objects that a script can hold. They must be owned by a shared pointer.
class full_userdata_t : public std::enable_shared_from_this<full_userdata_t> {
public:
    full_userdata_t(const full_userdata_t&) = delete;
    full_userdata_t& operator=(const full_userdata_t&) = delete;
    virtual ~full_userdata_t() = default;

    /// Pushes a userdata that keeps the object alive until it is collected. Throws std::bad_weak_ptr without an owner.
    void push(lua_State* state);
    /// The object behind a value; null for any other value, and once it was released.
    [[nodiscard]] static std::shared_ptr<full_userdata_t> at(lua_State* state, int index);

protected:
    full_userdata_t() = default;

    /// Fills the class's method table, when the first object of the class is pushed to a state.
    virtual void bind_members(lua_State* state, stack_ref_t methods, stack_ref_t metatable) = 0;
};

} // namespace velmora::lua
