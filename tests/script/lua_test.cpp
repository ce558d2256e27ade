/*
 * Tests the C++ helpers around the Lua stack: calls whose results stay on the stack while their
 * owner lives, bindings made once for each state, and userdata that share a C++ object with
 * scripts. The checks rest on lua_gettop and on use counts, which reveal a value left over or
 * released twice.
 */
#include "script/host.h"
#include "script/lua/call.h"
#include "script/lua/full_userdata.h"
#include "script/support/script_test_base.h"

#include <gmock/gmock.h>

namespace {

using namespace velmora::lua;
using testing::HasSubstr;

struct LuaTools : test::script_test_t {
    lua_State* state = script_state();
};

TEST_F(LuaTools, ACallKeepsItsResultsOnTheStackWhileTheyAreHeld) {
    scripts.eval("function twice(n) return n, 2 * n end");
    // Lies below the call and must survive it; it would be lost if both first and the result moved
    // from it took their values off the stack.
    lua_pushboolean(state, true);
    {
        call_t call(state);
        push_global(state, "twice");
        lua_pushnumber(state, 4);
        call_result_t first = call.call(true);
        const call_result_t result = std::move(first);
        ASSERT_TRUE(result.ok());
        ASSERT_EQ(result.count(), 2);
        EXPECT_EQ(lua_tonumber(state, result.index(1)), 8);
    }
    EXPECT_EQ(lua_gettop(state), 1);
    {
        // A function pushed but never called is removed when the call_t goes.
        const call_t abandoned(state);
        push_global(state, "twice");
    }
    EXPECT_EQ(lua_gettop(state), 1);
}

TEST_F(LuaTools, CallingNilFailsUnlessTheCallIsOptional) {
    for (const bool optional : {true, false}) {
        call_t call(state);
        push_global(state, "missing");
        // A failed call leaves one value, its error; an optional call of nil succeeds with none.
        const call_result_t result = call.call(optional);
        EXPECT_EQ(result.ok(), optional);
        EXPECT_EQ(result.count(), optional ? 0 : 1);
    }
    EXPECT_THAT(call_t(state).invoke().error_text(), HasSubstr("attempt to call a nil value\r\n-- Lua call stack"));
    EXPECT_EQ(lua_gettop(state), 0);
}

TEST_F(LuaTools, ResultsOutliveAHostThatTheCallClosed) {
    script::api_t(state).bind("close", [] {
        CloseScriptHost();
        return 5;
    });
    call_t call(state);
    push_global(state, "close");
    const call_result_t result = call.invoke();
    // The host is closed by now and script_state() is null, so the value is read through the state
    // that the result holds.
    EXPECT_EQ(lua_tonumber(result.state(), result.index(0)), 5);
}

TEST_F(LuaTools, BindsOnceForEachState) {
    int runs = 0;
    const auto bind = [&] { bind_once(script_state(), "key", [&](lua_State*) { ++runs; }); };
    bind();
    bind();
    EXPECT_EQ(runs, 1);
    CloseScriptHost();
    ReloadScript();
    bind();
    EXPECT_EQ(runs, 2);
}

struct thing_t : full_userdata_t {
    int binds = 0;

    void bind_members(lua_State* state, stack_ref_t methods, stack_ref_t) override {
        ++binds;
        lua_pushcfunction(state, [](lua_State* caller) { return script::push(caller, at(caller, 1) != nullptr); });
        lua_setfield(state, methods.index, "alive");
    }
};

TEST_F(LuaTools, AUserdataReleasesItsObjectExactlyOnce) {
    const auto thing = std::make_shared<thing_t>();
    for (const char* name : {"a", "b"}) {
        thing->push(state);
        set_global(state, name);
    }
    // The second push finds the members already bound in this state.
    EXPECT_EQ(thing->binds, 1);
    EXPECT_EQ(thing.use_count(), 3);

    // The second gc(a) must not release again, and gc must pass over values that hold no thing,
    // even a userdata given the same metatable.
    EXPECT_EQ(scripts.eval("local gc = a.__gc gc(a) gc(a) gc() gc(1) gc({}) gc(io.stdout) "
                           "debug.setmetatable(newproxy(), getmetatable(a)) return a:alive(), b:alive()"),
              "false, true");
    EXPECT_EQ(thing.use_count(), 2);
    // push needs an object that a shared_ptr already owns.
    EXPECT_THROW(thing_t().push(state), std::bad_weak_ptr);

    CloseScriptHost();
    EXPECT_EQ(thing.use_count(), 1);
}

} // namespace
