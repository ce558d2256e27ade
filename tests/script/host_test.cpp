/*
 * Drives the script host through its free functions: opening and closing, calling Lua functions
 * with C++ values, and loading script files. Results are checked together with the log, since
 * failures are reported there and not thrown. Two tests also read the stack top, because a call
 * must leave the Lua stack as it found it.
 */
#include "script/host.h"

#include "script/support/script_test_base.h"
#include "script/variables.h"

#include <gmock/gmock.h>

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

void bind_probes(script::api_t& api) {
    api.bind("call", [](std::string_view name) { CallScriptFunction(name); });
}

struct ScriptHost : test::script_test_t {
    ScriptHost() : script_test_t({bind_probes}) {}
};

TEST_F(ScriptHost, RunsReloadForEveryStateAndInitOnce) {
    scripts.write("_global", "print('global', call ~= nil, _argc ~= nil) "
                             "function reload() print('reload', _argc ~= nil) end function init() print('init') end");
    reset_scripts();
    ReloadScript();
    ReloadScript();
    EXPECT_EQ(log.take(), "global\ttrue\tfalse\nreload\ttrue\ninit\n");

    // A new state runs _global and reload again, but not init, even though the state that ran it
    // is gone.
    CloseScriptHost();
    ReloadScript();
    EXPECT_EQ(log.take(), "global\ttrue\tfalse\nreload\ttrue\n");
    EXPECT_THAT(MemoryVarNames(), ElementsAre("SystemFlag", "CompleteFlag", "MazeClear", "MazeID"));
}

TEST_F(ScriptHost, DoesNothingWhileClosed) {
    CloseScriptHost();
    EXPECT_FALSE(RunScript());
    EXPECT_FALSE(ExecScript(script_path(u"_global"), "top"));
    EXPECT_FALSE(CallScriptFunction("reload"));
    EXPECT_FALSE(GetFrameLabel());
    EXPECT_EQ(script_state(), nullptr);
}

TEST_F(ScriptHost, PassesValuesBothWays) {
    scripts.eval(R"(function f(a, b, c, d) return d, c, not b, a, {}, "cut\0here" end)");
    // Asking for 7 results pads the six returned with an empty value. A table comes back empty
    // too, and a string ends at its first zero byte.
    EXPECT_THAT(CallScriptFunction("f", {{}, true, 2.5, "é"}, 7),
                Optional(script_values_t{"é", 2.5, false, {}, {}, "cut", {}}));
    EXPECT_EQ(lua_gettop(script_state()), 0);
}

TEST_F(ScriptHost, ReportsAFunctionThatIsNotThere) {
    // The __index handler raises on undefined globals, so the lookup has to bypass it to log a
    // plain "not found".
    scripts.eval("number = 1 setmetatable(_G, {__index = function() error('strict') end})");
    for (const std::string name : {"number", "undefined"}) {
        EXPECT_FALSE(CallScriptFunction(name));
        EXPECT_EQ(log.take(), "LuaScript : calling function<" + name + "> : the function not found.\n");
        EXPECT_EQ(lua_gettop(script_state()), 0);
    }
}

TEST_F(ScriptHost, ANestedFailureFailsTheOuterCall) {
    // The probe drops the result of the inner call, yet the outer one fails too; the next call
    // starts afresh.
    scripts.eval("function outer() call('missing') end");
    EXPECT_FALSE(CallScriptFunction("outer"));
    EXPECT_TRUE(CallScriptFunction("reload"));
}

TEST_F(ScriptHost, LoadsAFileOnceButTriesABadOneAgain) {
    const std::u16string path = script_path(u"story");
    EXPECT_FALSE(LoadScript(path));
    EXPECT_THAT(log.take(), AllOf(HasSubstr("error: LoadScript: script is not found. "), HasSubstr("story.scb")));

    scripts.write("story", "\nx = = 1");
    EXPECT_FALSE(LoadScript(path));
    EXPECT_EQ(log.take(), "LuaScript : loading buffer : SCRIPT SYNTAX ERROR : "
                          "[string \"script\\story.scb\"]:2: unexpected symbol near '='\n");

    // The first run sets runs to 1 and fails the assert, the second reaches 2 and succeeds, and
    // the third load does not run the file again, so runs stays 2.
    scripts.write("story", "runs = (runs or 0) + 1 assert(runs > 1)");
    EXPECT_FALSE(LoadScript(path));
    EXPECT_THAT(log.take(), HasSubstr("LuaScript : executing buffer : SCRIPT RUNTIME ERROR : "));
    EXPECT_TRUE(LoadScript(path));
    EXPECT_TRUE(LoadScript(path));
    EXPECT_EQ(scripts.eval("runs"), "2");
}

TEST_F(ScriptHost, SurvivesAFinaliserThatFails) {
    scripts.eval("getmetatable(newproxy(true)).__gc = function() collected = true error('late') end");
    collect_script_garbage();
    EXPECT_EQ(scripts.eval("collected"), "true");
}

} // namespace
