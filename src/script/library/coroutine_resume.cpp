/*
 * Resumes a coroutine by moving values between two Lua stacks: the arguments go over, the
 * coroutine runs until it yields, returns or fails, and its results or error come back.
 * status_word decides beforehand whether it may run at all.
 */
#include "script/library/libraries.h"
#include "script/marshal.h"
#include "script/traceback.h"

#include <string>
#include <string_view>
#include <utility>

namespace script {
namespace {

constexpr std::string_view suspended = "suspended";

std::string_view status_word(lua_State* caller, lua_State* coroutine) {
    if (coroutine == caller) {
        return "running";
    }
    if (const int status = lua_status(coroutine); status != 0) {
        return status == LUA_YIELD ? suspended : "dead";
    }
    // Status 0 has three meanings. With an active call, the coroutine has resumed another one;
    // without, a filled stack holds a function yet to start, and an empty one means it has
    // finished.
    if (lua_Debug level; lua_getstack(coroutine, 0, &level)) {
        return "normal";
    }
    return lua_gettop(coroutine) > 0 ? suspended : "dead";
}

int coroutine_resume(lua_State* state) {
    lua_State* coroutine = lua_tothread(state, 1);
    luaL_argcheck(state, coroutine, 1, "coroutine expected");
    const int argument_count = lua_gettop(state) - 1;
    // Taken before the arguments move, as they would make a finished coroutine look like one yet
    // to start.
    const std::string_view word = status_word(state, coroutine);
    if (!lua_checkstack(coroutine, argument_count)) {
        return luaL_error(state, "too many arguments to resume");
    }
    if (word != suspended) {
        return push(state, std::pair(false, "cannot resume " + std::string(word) + " coroutine"));
    }

    lua_xmove(state, coroutine, argument_count);
    // Carries over the caller's depth of C calls, so that nested resumes count towards Lua's
    // limit.
    lua_setlevel(state, coroutine);
    if (const int status = lua_resume(coroutine, argument_count); status != 0 && status != LUA_YIELD) {
        // Lua does not unwind a failed coroutine, so its calls are still there for the traceback.
        lua_xmove(coroutine, state, 1);
        return push(state, std::pair(false, BuildTraceback(state, coroutine)));
    }

    const int result_count = lua_gettop(coroutine);
    if (!lua_checkstack(state, result_count + 1)) {
        return luaL_error(state, "too many results to resume");
    }
    lua_pushboolean(state, true);
    lua_xmove(coroutine, state, result_count);
    return result_count + 1;
}

} // namespace

void open_coroutine_resume(lua_State* state) {
    lua_register(state, "coroutine_resume", coroutine_resume);
}

} // namespace script
