#include "script/lua/full_userdata.h"

#include <new>
#include <typeinfo>
#include <utility>

namespace velmora::lua {
namespace {

constexpr char block_tag = 0;

/// A script can hand "__gc" any value and give any userdata our metatable, so a block carries its own proof.
struct block_t {
    const void* tag = &block_tag;
    std::shared_ptr<full_userdata_t> object;
};

block_t* block_at(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(block_t)) {
        return nullptr;
    }
    auto* block = static_cast<block_t*>(lua_touserdata(state, index));
    return block->tag == &block_tag ? block : nullptr;
}

/// Leaves an empty pointer, which needs no destructor and may be released again.
int gc(lua_State* state) {
    if (block_t* block = block_at(state, 1)) {
        block->object.reset();
    }
    return 0;
}

} // namespace

void full_userdata_t::push(lua_State* state) {
    std::shared_ptr<full_userdata_t> self = shared_from_this();
    auto* block = new (lua_newuserdata(state, sizeof(block_t))) block_t;
    if (luaL_newmetatable(state, typeid(*this).name())) {
        const stack_ref_t metatable(state, -1);
        lua_pushvalue(state, metatable.index);
        lua_setfield(state, metatable.index, "__index");
        lua_pushcfunction(state, gc);
        lua_setfield(state, metatable.index, "__gc");
        lua_getfield(state, metatable.index, "__index");
        bind_members(state, stack_ref_t(state, -1), metatable);
        lua_settop(state, metatable.index);
    }
    lua_setmetatable(state, -2);
    block->object = std::move(self);
}

std::shared_ptr<full_userdata_t> full_userdata_t::at(lua_State* state, int index) {
    const block_t* block = block_at(state, index);
    return block ? block->object : nullptr;
}

} // namespace velmora::lua
