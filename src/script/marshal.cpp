#include "script/marshal.h"

#include <tolua++.h>

namespace script {
namespace {

void raise_argument_error(lua_State* state, tolua_Error& error) {
    // "#f" asks tolua++ for its argument format. api_t keeps the function's name in the second upvalue.
    const std::string message = "#ferror in function '" + std::string(lua_tostring(state, lua_upvalueindex(2))) + "'.";
    tolua_error(state, message.c_str(), &error);
}

/// The test is one of tolua++'s, such as tolua_isnumber.
void require(lua_State* state, int index, int (*test)(lua_State*, int, int, tolua_Error*)) {
    if (tolua_Error error; !test(state, index, 0, &error)) {
        raise_argument_error(state, error);
    }
}

} // namespace

std::uint32_t ToBits32(double number) {
    const bool only_unsigned_fits = number >= 0x1p63 && number < 0x1p64;
    return only_unsigned_fits ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(number))
                              : static_cast<std::uint32_t>(math::to_int64(number));
}

// A wrong argument converts to 0 or null, so only those two need a test.

double number_argument(lua_State* state, int index) {
    const double number = lua_tonumber(state, index);
    if (number == 0) {
        require(state, index, tolua_isnumber);
    }
    return number;
}

const char* string_argument(lua_State* state, int index) {
    const char* text = lua_tostring(state, index);
    if (!text) {
        require(state, index, tolua_isstring);
    }
    return text;
}

bool boolean_argument(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TNIL: return false;
    case LUA_TBOOLEAN: return lua_toboolean(state, index) != 0;
    default: require(state, index, tolua_isboolean); return false;
    }
}

void* record_argument(lua_State* state, int index, const char* name) {
    if (tolua_Error error; !tolua_isusertype(state, index, name, 0, &error)) {
        raise_argument_error(state, error);
    }
    return tolua_tousertype(state, index, nullptr);
}

void expect_no_argument(lua_State* state, int index) {
    if (tolua_Error error; !tolua_isnoobj(state, index, &error)) {
        raise_argument_error(state, error);
    }
}

void table_argument(lua_State* state, int index) {
    require(state, index, tolua_istable);
}

void push_owned_record(lua_State* state, void* record, const char* name) {
    tolua_pushusertype_and_takeownership(state, record, name);
}

} // namespace script
