/*
 * Tests the functions that scripts can call beside standard Lua, from bit arithmetic to folder
 * listing. Each row runs a piece of Lua and compares its results, written out as text, or the
 * error raised. Rows of one test share a state, so a global set in one can be used by the next.
 */
#include "foundation/system/log.h"
#include "script/support/script_test_base.h"

namespace {

using ScriptLibrary = test::script_test_t;

TEST_F(ScriptLibrary, PrintWritesOneLineEvenWithDebugOutputOff) {
    const quiet_debug_scope_t quiet;
    scripts.eval("print('', 'é', 1.5, nil)");
    EXPECT_EQ(log.take(), "\té\t1.5\tnil\n");
}

TEST_F(ScriptLibrary, BitOperationsWorkOnWords) {
    // Operands lose their fraction toward zero and keep their low 32 bits: 2^32 + 12 counts as 12,
    // so 7, 6 and 12 give 4. NaN and infinity count as 0. bnot, extract, replace and flag32 give
    // signed numbers, the other numeric results are unsigned. A negative shift goes the other way.
    // In replace, 0x12 is cut to 4 bits, 2, and 0xFFF becomes 0xF2F, 3887. flag32.set takes 0 as
    // true, as Lua does.
    const std::pair<std::string, std::string> cases[] = {
        {"bit32.bnot(0)", "-1"},
        {"bit32.band(-1, -1)", "4294967295"},
        {"bit32.band(7, '6', 2^32 + 12)", "4"},
        {"bit32.bor(2.9, 8)", "10"},
        {"bit32.bor(-2.9)", "4294967294"},
        {"bit32.bor(2^63 + 2048, 0/0, 1/0)", "2048"},
        {"bit32.bxor(5, 3, 1)", "7"},
        {"bit32.btest(5)", "true"},
        {"bit32.btest(4, 3)", "false"},
        {"bit32.lrotate(1, 33)", "2"},
        {"bit32.lrotate(1, -1)", "2147483648"},
        {"bit32.rrotate(3, 1)", "2147483649"},
        {"bit32.rrotate(3, -2^31)", "3"},
        {"bit32.lshift(1, 32)", "0"},
        {"bit32.lshift(-1, -28)", "15"},
        {"bit32.rshift(1, -31)", "2147483648"},
        {"bit32.arshift(-8, 1)", "4294967292"},
        {"bit32.arshift(-8, 40)", "4294967295"},
        {"bit32.arshift(-8, -1)", "4294967280"},
        {"bit32.arshift(8, 40)", "0"},
        {"bit32.extract(0xF0, 4, 4)", "15"},
        {"bit32.extract(0xF0, 5)", "1"},
        {"bit32.extract(-2, 0, 32)", "-2"},
        {"bit32.extract(-1, 1, 0)", "0"},
        {"bit32.replace(0, 1, 31)", "-2147483648"},
        {"bit32.replace(0xFFF, 0x12, 4, 4)", "3887"},
        {"flag32.up(1, 2, 2^31)", "-2147483645"},
        {"flag32.up(1, 'no number')", "1"},
        {"flag32.down(7, 1, 4)", "2"},
        {"flag32.set(5, false, 1)", "4"},
        {"flag32.set(5, 0, nil, 2)", "7"},
        {"flag32.test(5, 2)", "false"},
        {"flag32.test(5, 2, 4)", "true"},
    };
    for (const auto& [code, result] : cases) {
        EXPECT_EQ(scripts.eval("tostring(" + code + ")"), '"' + result + '"') << code;
    }
}

TEST_F(ScriptLibrary, BitOperationsRefuseMisuse) {
    // Four bits from bit 29 would reach bit 32, one past the word. A width given as nil is an
    // error and not taken as left out, and flag32.up and flag32.set need at least one flag.
    expect_results({
        {"bit32.bnot(1, 2)", "error: bit32.bnot: invalid arguments."},
        {"bit32.band()", "error: bit32.band: invalid arguments."},
        {"bit32.btest(1, 'x')", "error: bit32.btest: invalid arguments."},
        {"bit32.lshift(1)", "error: bit32.lshift: invalid arguments."},
        {"bit32.replace(1, 2, 3, nil)", "error: bit32.replace: invalid arguments."},
        {"bit32.replace(1, 1, 32)", "error: bit32.replace: out of range. field >= 32"},
        {"bit32.extract(1, 29, 4)", "error: bit32.extract: out of range. (field + width) >= 32"},
        {"bit32.extract(1, 0, 0)", "error: bit32.extract: out of range. (field + width) >= 32"},
        {"flag32.up(1)", "error: flag32.up: invalid arguments."},
        {"flag32.down(1, 2, 'x')", "error: flag32.down: invalid arguments."},
        {"flag32.set(1, true)", "error: flag32.set: invalid arguments."},
    });
}

TEST_F(ScriptLibrary, ResumesOnlyASuspendedCoroutine) {
    // A refusal is a result, not an error: false and the reason. The leading true in the running
    // and normal rows belongs to the outer resume, which did succeed. A coroutine is normal while
    // another that it resumed is running.
    expect_results({
        {"co = coroutine.create(function(a) return coroutine.yield(a, 2) end)", ""},
        {"coroutine_resume(co, 1)", "true, 1, 2"},
        {"coroutine_resume(co, 3)", "true, 3"},
        {"coroutine_resume(co)", R"(false, "cannot resume dead coroutine")"},
        {"co = coroutine.create(function() return coroutine_resume(co) end) return coroutine_resume(co)",
         R"(true, false, "cannot resume running coroutine")"},
        {"co = coroutine.create(function() return coroutine.wrap(function() return coroutine_resume(co) end)() end) "
         "return coroutine_resume(co)",
         R"(true, false, "cannot resume normal coroutine")"},
        {"coroutine_resume(1)", "error: bad argument #1 to 'coroutine_resume' (coroutine expected)"},
    });
}

TEST_F(ScriptLibrary, PicksFromArgumentLists) {
    // _argv counts from 1, or from the end when negative. _reduce drops that many values from the
    // front or the back, so 5 and -2^31 leave nothing; the latter has no positive counterpart in
    // 32 bits. _nil_coalescing passes over nil only, so false is a find.
    expect_results({
        {"_argc(), _argc(nil, nil)", "0, 2"},
        {"_argv(2, 7, 8, 9), _argv(-1, 7, 8), _argv(0, 7), _argv(2, 7), _argv(-2, 7), _argv()",
         "8, 8, nil, nil, nil, nil"},
        {"_reduce(1, 7, 8, 9)", "8, 9"},
        {"_reduce(-1, 7, 8, 9)", "7, 8"},
        {"_reduce(5, 7)", ""},
        {"_reduce(-2^31, 7)", ""},
        {"_reduce()", "error: There is nothing in the arguments."},
        {"_nil_coalescing(nil, false, 1)", "false"},
        {"_nil_coalescing(nil)", "error: There is no non-nil arguments."},
    });
}

TEST_F(ScriptLibrary, ClassifiesNumbers) {
    // Only numbers are classified: the text 'nan' and a missing argument give false.
    expect_results({
        {"IsFinite(1), IsFinite(1/0), IsFinite(0/0), IsFinite()", "true, false, false, false"},
        {"IsInfinite(-1/0), IsInfinite(0/0), IsInfinite(1)", "true, false, false"},
        {"IsNaN(0/0), IsNaN(1/0), IsNaN('nan')", "true, false, false"},
    });
}

TEST_F(ScriptLibrary, CleansAndSplitsTexts) {
    // [ff0000], [], {0A} and the control character vanish, while [b c], the mismatched {d] and the
    // unclosed [ stay. ToCharacterArray splits by bytes, so 'é' gives 2; ToGraphemeArray keeps e
    // and its combining accent together.
    expect_results({
        {"_remove_no_print_char('!&+y*&zGo!', true)", R"("Go!")"},
        {"_remove_no_print_char('!&+', true), _remove_no_print_char('&', true)", R"("", "&")"},
        {R"(_remove_no_print_char('![ff0000]a\1[]{0A}[b c]{d]['))", R"("!a[b c]{d][")"},
        {"_remove_no_print_char()", R"("")"},
        {"#ToCharacterArray('é'), ToCharacterArray('ab'), ToCharacterArray()", R"(2, {"a","b"}, {})"},
        {"ToGraphemeArray('あe\u0301!'), ToGraphemeArray()", "{\"あ\",\"e\u0301\",\"!\"}, {}"},
    });
}

TEST_F(ScriptLibrary, ListsTheGamesFolders) {
    for (const std::string_view path : {"art/b.png", "art/あ.png", "art/c.txt", "art/.hidden.png", "art/old/d.png"}) {
        files.write(path, "x");
    }
    // The hidden file and the one in the subfolder are left out. Without a pattern, _find_dir
    // lists the game folder itself.
    expect_results({
        {R"(_find_file('art\\*.png'))", R"({"b.png","あ.png"})"},
        {R"(_find_dir('art\\*'))", R"({"old"})"},
        {"_find_dir()", R"({"art","script"})"},
        {"_find_file('nothing*')", "{}"},
        {"_find_file({})", "error: bad argument #1 to '_find_file' (string expected, got table)"},
    });
}

} // namespace
