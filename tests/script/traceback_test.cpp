/*
 * Checks the text that a failing script leaves behind: the message, then one line for each call
 * level with its variables. Most tests load a source through failure_of(), call its function "f"
 * and compare the log. Others go through scripts.eval(), where the coroutine's traceback and the
 * written values come back as results. The fixture binds SetVar so that a wrong argument to a host
 * function can be tried too.
 */
#include "script/host.h"
#include "script/support/script_test_base.h"
#include "script/value_text.h"
#include "script/variables.h"

#include <gmock/gmock.h>

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::SizeIs;

void bind_set_var(script::api_t& api) {
    api.bind("SetVar", set_named_int);
}

struct Traceback : test::script_test_t {
    Traceback() : script_test_t({bind_set_var}) {}

    /// What the log gets when the script's function "f" is called.
    std::string failure_of(std::string_view source) {
        // The source has to define a global function "f"; the chunk name "story" is what the
        // tracebacks quote.
        EXPECT_TRUE(RunScriptBuffer(os::as_bytes(source), "story"));
        EXPECT_FALSE(CallScriptFunction("f"));
        return log.take();
    }
};

TEST_F(Traceback, ListsEachLevelWithItsVariables) {
    // The upvalue comes first, then parameters and locals. `_hidden` is left out for its
    // underscore, and by_tail has no line because its tail call gave up its level. Slashes in the
    // message turn into backslashes.
    EXPECT_EQ(failure_of(R"(local shared = "é"
        function inner(count, _hidden)
            local list = {1, 2, x = 3}
            for i = 1, 1 do error("no/such/\\thing" .. shared) end
        end
        function by_tail() return inner(1234567, 0) end
        function f(nothing)
            local on = true
            string.gsub("a", "a", by_tail)
        end)"),
              "LuaScript : calling function<f> : SCRIPT RUNTIME ERROR : [string \"story\"]:4: no\\such\\thingé\n"
              "-- Lua call stack\n"
              "\"[string \"story\"]\"(4): shared=\"é\" count=1.23457e+06 list={1,2, \"x\"=3} i=1\n"
              "\"[C]\": gsub()\n"
              "\"[string \"story\"]\"(9): nothing=nil on=true--\n\n");
}

TEST_F(Traceback, KeepsTheWordsOfAWrongArgument) {
    EXPECT_EQ(failure_of("function f()\n"
                         "    local name, on = 'Result', true\n"
                         "    SetVar(name, on)\n"
                         "end"),
              "LuaScript : calling function<f> : SCRIPT RUNTIME ERROR : [string \"story\"]:3: "
              "error in function 'SetVar'.\n     argument #2 is 'boolean'; 'number' expected.\n\n"
              "-- Lua call stack\n"
              "\"[string \"story\"]\"(3): name=\"Result\" on=true--\n\n");
    // The refused call must not have stored a value under the name.
    EXPECT_FALSE(ScriptVarTable().has("Result"));
}

TEST_F(Traceback, AnErrorValueThatIsNoTextIsUnknown) {
    EXPECT_THAT(failure_of("function f() error({}) end"), HasSubstr(" : unknown error\n-- Lua call stack\n"));
}

TEST_F(Traceback, NamesTheScriptFileOfAChunkThatWasCompiledFromAFile) {
    EXPECT_THAT(failure_of("f = loadstring('error()', '@side/story')"), HasSubstr("\\script\\side\\story.scb(1):--"));
}

// The last source nests a table 100000 times, each level holding the one below twice, so writing
// it in full would double the text at each level.
TEST_F(Traceback, StaysShortForEndlessRecursionAndTangledTables) {
    const std::string_view sources[] = {
        "function f() f() end",
        "function f() local all = _G error() end",
        "function f() local t = {} for i = 1, 1e5 do t = {t, t} end error() end",
    };
    for (const std::string_view source : sources) {
        EXPECT_THAT(failure_of(source), AllOf(SizeIs(testing::Lt(8000)), HasSubstr("..."), EndsWith("--\n\n")));
    }
}

TEST_F(Traceback, DescribesTheCoroutineThatFailed) {
    // The global `co` lives on into the next eval(). A number counts as text for error(), so 7
    // gets the position "body:1: ".
    scripts.eval("co = coroutine.create(loadstring('local n, file = ..., io.stdout error(n)', '=body'))");
    EXPECT_THAT(scripts.eval("coroutine_resume(co, 7)"),
                MatchesRegex("false, \"body:1: 7\r\n-- Lua call stack\r\n"
                             "\"body\"\\(1\\): n=7 file=<[0-9A-F]+,8,file \\(.*\\)>--\r\n\""));
}

TEST_F(Traceback, WritesEveryKindOfValue) {
    // Makes a userdata without content, hence the size 0, whose __tostring is the given function.
    // A result that is the userdata itself is not asked for its text again, and a __tostring that
    // raises an error is left out.
    scripts.eval("function described(f) local u = newproxy(true) getmetatable(u).__tostring = f return u end");
    const std::pair<std::string_view, std::string> cases[] = {
        {"{a = {false}}, {1, [1.5] = 2}", R"(\{"a"=\{false\}\}, \{1, 1.5=2\})"},
        {"print, coroutine.create(described)", R"(fun\([0-9A-F]+\), co\([0-9A-F]+\))"},
        {"local t = {} t[1] = t return t", R"(\{\{[0-9A-F]+\}\})"},
        {"described(function() return {5} end)", R"(<[0-9A-F]+,0,\{5\}>)"},
        {"described(error)", "<[0-9A-F]+,0>"},
        {"described(function(u) return u end)", "<[0-9A-F]+,0,<[0-9A-F]+,0>>"},
    };
    for (const auto& [code, pattern] : cases) {
        EXPECT_THAT(scripts.eval(code), MatchesRegex(pattern));
    }

    // Leaves the table at index 1 of an otherwise empty stack, so index 2 below is past the top.
    ASSERT_EQ(luaL_dostring(script_state(), "return {{7}}"), 0);
    EXPECT_THAT(DumpScriptValue(script_state(), -1, {.expand_nested = false}), MatchesRegex(R"(\{\{[0-9A-F]{8,}\}\})"));
    EXPECT_EQ(DumpScriptValue(script_state(), 2), "none");
}

} // namespace
