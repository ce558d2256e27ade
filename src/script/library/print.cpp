/*
 * Turns each value into text with the global tostring, so a script's own replacement for it takes
 * effect, and writes the pieces to the log in order.
 */
#include "foundation/system/log.h"
#include "script/library/libraries.h"

#include <lua.hpp>

namespace script {
namespace {

int print(lua_State* state) {
    const int count = lua_gettop(state);
    lua_getglobal(state, "tostring");
    for (int index = 1; index <= count; ++index) {
        lua_pushvalue(state, -1);
        lua_pushvalue(state, index);
        lua_call(state, 1, 1);
        const char* text = lua_tostring(state, -1);
        const std::u16string piece = (index > 1 ? u"\t" : u"") + os::from_utf8(text ? text : "");
        if (!piece.empty()) {
            WriteLogLine(piece, false);
        }
        lua_pop(state, 1);
    }
    WriteLogLine(u"");
    return 0;
}

} // namespace

void open_print(lua_State* state) {
    lua_register(state, "print", print);
    // In a panic the error message is on top of the stack, so print writes it after whatever lies
    // below.
    lua_atpanic(state, print);
}

} // namespace script
