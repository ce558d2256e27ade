/*
 * Does the part of registration that needs no templates, on top of tolua++. The templates in the
 * header first push a block with the C++ function or member; the code here adds the name and makes
 * closures with the two as upvalues. When a script calls one, the checks at the end of this code
 * read the name back for their error texts.
 */
#include "script/api.h"

#include "script/lua/stack.h"

#include <tolua++.h>

#include <exception>
#include <string>

namespace script {
namespace {

/// Makes the globals tolua++'s current module while it lives.
class global_module_t {
public:
    // The guard notes the stack top before the module table is pushed, so leaving the scope takes
    // the table off again.
    explicit global_module_t(lua_State* state) : guard_(state) { tolua_beginmodule(state, nullptr); }

private:
    velmora::lua::stack_top_guard_t guard_;
};

const char* bound_name(lua_State* state) {
    return lua_tostring(state, lua_upvalueindex(2));
}

/// tolua++ registers accessors without upvalues, so ours take their places in the class's table of this name.
void replace_accessor(lua_State* state, const char* table, const char* name, lua_CFunction function, int member) {
    lua_pushstring(state, table);
    lua_rawget(state, -2);
    // The closure consumes both values pushed for it, so each accessor needs its own copy of the
    // block. The index is absolute, and stays right while the stack grows.
    lua_pushvalue(state, member);
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 2);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

} // namespace

api_t::api_t(lua_State* state) : state_(state) {
    tolua_open(state);
}

void api_t::define(const char* name, lua_CFunction function) {
    lua_pushstring(state_, name);
    // bind() has left the block just below the name, which makes it upvalue 1 and the name upvalue
    // 2.
    lua_pushcclosure(state_, function, 2);
    velmora::lua::set_global(state_, name);
}

void api_t::constant(const char* name, double value) {
    const global_module_t module(state_);
    tolua_constant(state_, name, value);
}

void api_t::variable(const char* name, lua_CFunction get) {
    constexpr int has_variables = 1;
    // Gives the globals the metatable through which tolua++ finds variables; without it the getter
    // would not be called.
    tolua_module(state_, nullptr, has_variables);
    const global_module_t module(state_);
    tolua_variable(state_, name, get, nullptr);
}

void api_t::user_type(const char* name) {
    tolua_usertype(state_, name);
}

void api_t::define_record(const char* name, lua_CFunction collect) {
    // The type comes first, as tolua_cclass works on the metatable that this creates.
    user_type(name);
    const global_module_t module(state_);
    tolua_cclass(state_, name, name, "", collect);
}

void api_t::define_field(const char* record, const char* name, lua_CFunction get, lua_CFunction set) {
    const int member = lua_gettop(state_);
    {
        const global_module_t module(state_);
        tolua_beginmodule(state_, record);
        // This call creates the ".get" and ".set" tables that replace_accessor then looks up.
        tolua_variable(state_, name, get, set);
        replace_accessor(state_, ".get", name, get, member);
        replace_accessor(state_, ".set", name, set, member);
    }
    // Drops the block that field() pushed. The two closures keep it alive from here on.
    lua_pop(state_, 1);
}

int api_t::raise_as_script_error(lua_State* state) {
    std::string reason;
    try {
        // Throws the current exception again to sort it by type, so this may only be called from
        // inside a catch block.
        throw;
    } catch (const void*) {
        throw; // Lua throws a pointer: this is a script error already.
    } catch (const std::exception& exception) {
        reason = exception.what();
    } catch (...) {
        reason = "unknown exception";
    }
    return luaL_error(state, "error in function '%s'.\n     %s\n", bound_name(state), reason.c_str());
}

void* api_t::record_to_collect(lua_State* state) {
    return tolua_tousertype(state, 1, nullptr);
}

void* api_t::field_owner(lua_State* state, const char* record) {
    tolua_Error error;
    // tolua_isusertype accepts nil, so the test for userdata has to stand beside it.
    const bool is_record = lua_isuserdata(state, 1) && tolua_isusertype(state, 1, record, 0, &error);
    if (!is_record) {
        luaL_error(state, "invalid 'self' in accessing variable '%s'", bound_name(state));
    }
    return tolua_tousertype(state, 1, nullptr);
}

double api_t::assigned_number(lua_State* state) {
    // A string that reads as a number passes too: "12" is assigned as 12.
    if (tolua_Error error; !tolua_isnumber(state, 2, 0, &error)) {
        tolua_error(state, "#vinvalid type in variable assignment.", &error);
    }
    return lua_tonumber(state, 2);
}

} // namespace script
