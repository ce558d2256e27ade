/*
 * Times a call from Lua into C++, once through the api_t binding and once through a handwritten
 * lua_CFunction. Both run the same script in call_from_lua() and differ only in the function that
 * registers measure.
 */
#include "script/api.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

constexpr int calls_in_a_run = 1000;

/// As little work as can be, so that the binding is what is measured.
int measure(std::string_view name, int value, bool flag) {
    // For ('Result', 5, true) this gives 6 + 5 + 1 = 12.
    return static_cast<int>(name.size()) + value + flag;
}

int bare_measure(lua_State* state) {
    std::size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    // The luaL_check functions raise a Lua error on an argument of the wrong type.
    const auto value = static_cast<int>(luaL_checknumber(state, 2));
    lua_pushnumber(state, measure({name, length}, value, lua_toboolean(state, 3) != 0));
    return 1;
}

void call_from_lua(benchmark::State& timing, void (*bind)(lua_State*)) {
    const std::unique_ptr<lua_State, void (*)(lua_State*)> owner(luaL_newstate(), lua_close);
    lua_State* state = owner.get();
    luaL_openlibs(state);
    bind(state);
    luaL_loadstring(state, "for i = 1, ... do measure('Result', i, true) end");
    while (timing.KeepRunningBatch(calls_in_a_run)) {
        // lua_call pops the function it runs, so a copy is pushed and the compiled chunk stays for
        // the next batch.
        lua_pushvalue(state, -1);
        lua_pushnumber(state, calls_in_a_run);
        lua_call(state, 1, 0);
    }
}

void script_call_ours(benchmark::State& timing) {
    call_from_lua(timing, [](lua_State* state) { script::api_t(state).bind("measure", measure); });
}

void script_call_bare(benchmark::State& timing) {
    call_from_lua(timing, [](lua_State* state) { lua_register(state, "measure", bare_measure); });
}

BENCHMARK(script_call_ours)->Name("script_call/ours");
BENCHMARK(script_call_bare)->Name("script_call/bare");

} // namespace
