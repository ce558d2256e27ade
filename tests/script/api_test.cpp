/*
 * Checks what Lua scripts see of C++ functions and of a record type bound through script::api_t.
 * The probes show how arguments and results are converted, and which errors a script gets for
 * wrong ones. Each record made carries a copy of one shared witness, whose use count tells whether
 * C++ objects are destroyed after errors, by the collector and when the host closes.
 */
#include "script/api.h"

#include "foundation/strings/counted_string.h"
#include "script/host.h"
#include "script/support/script_test_base.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

struct spot_t {
    std::int32_t x = 0;
    std::shared_ptr<int> witness;
};

} // namespace

template <>
inline constexpr const char* script::record_name<spot_t> = "SPOT";

namespace {

enum class side_t { left, right };

const auto witness = std::make_shared<int>();

// Holds a copy of the witness while Lua code runs beneath it. An error raised there leaves through
// this frame, so the count drops back only if the error unwinds the C++ stack instead of jumping
// past it.
int call_back(lua_State* state) {
    const auto held = witness;
    lua_call(state, 0, 0);
    return 0;
}

void bind_probes(script::api_t& api) {
    api.bind("numbers", [](int a, std::uint32_t b, float c, side_t d) { return std::tuple(a, b, c, d); });
    api.bind("texts", [](std::string_view a, const std::u16string& b, std::optional<std::u16string_view> c) {
        return std::tuple(std::string(a), b.size(), c ? std::optional(std::u16string(*c)) : std::nullopt);
    });
    api.bind("negate", [](bool value) { return !value; });
    api.bind("lists", [] { return std::pair(std::vector{1, 2}, velmora::u8string_t(u8"é")); });
    api.bind("fail", [](bool standard) { standard ? throw std::runtime_error("100% broken") : throw 1; });
    api.bind("call_back", call_back);

    api.record<spot_t>();
    api.field("x", &spot_t::x);
    api.bind("make_spot", [](int x) { return spot_t{x, witness}; });
    api.bind("x_of", [](const spot_t* spot) { return spot ? spot->x : -1; });
}

struct ScriptApi : test::script_test_t {
    ScriptApi() : script_test_t({bind_probes}) {}
};

TEST_F(ScriptApi, ConvertsArgumentsAndResults) {
    // Numbers lose their fraction toward zero and wrap to 32 bits: -2.7 arrives as -2, 2^32 + 5 as
    // 5, and 2^31 as -2^31 in an int. Texts keep embedded zeros, and 'あé' has size 2 because a
    // u16string counts UTF-16 units.
    expect_results({
        {"numbers(-2.7, 2^32 + 5, '0.5', 1)", "-2, 5, 0.5, 1"},
        {"local a, b = numbers(2^31, -1, 0, 0) return a == -2^31, b == 2^32 - 1", "true, true"},
        {"numbers(0/0, 0, 0, 0) == -2^31", "true"},
        {R"(texts('a\0b', 'あé', 12))", R"("a", 2, "12")"},
        {"texts(nil, nil, nil)", R"("", 0, nil)"},
        {"negate(nil), negate(true)", "true, false"},
        {"lists()", R"({1,2}, "é")"},
    });
}

TEST_F(ScriptApi, NamesTheFirstWrongArgument) {
    // A missing argument reads '[no object]' and differs from nil: negate(nil) works, negate()
    // does not. One argument too many is refused as well, as lists(nil) shows.
    const std::string cases[][3] = {
        {"numbers", "1, 'x', true", "#2 is 'string'; 'number'"},
        {"numbers", "nil", "#1 is 'nil'; 'number'"},
        {"texts", "'a', {}", "#2 is 'table'; 'string'"},
        {"texts", "'a', 'b'", "#3 is '[no object]'; 'string'"},
        {"negate", "0", "#1 is 'number'; 'boolean'"},
        {"negate", "", "#1 is '[no object]'; 'boolean'"},
        {"negate", "make_spot(1)", "#1 is 'SPOT'; 'boolean'"},
        {"lists", "nil", "#1 is 'nil'; '[no object]'"},
        {"x_of", "SPOT", "#1 is 'class SPOT'; 'SPOT'"},
    };
    for (const auto& [function, arguments, complaint] : cases) {
        EXPECT_EQ(scripts.eval(function + "(" + arguments + ")"),
                  "error: error in function '" + function + "'.\n     argument " + complaint + " expected.\n");
    }
}

TEST_F(ScriptApi, AnExceptionBecomesAScriptError) {
    expect_results({
        {"fail(true)", "error: error in function 'fail'.\n     100% broken\n"},
        {"fail(false)", "error: error in function 'fail'.\n     unknown exception\n"},
    });
}

TEST_F(ScriptApi, AnErrorRaisedInsideToluaRunsDestructorsOnItsWayOut) {
    EXPECT_THAT(
        scripts.eval("call_back(function() make_spot(1).x = 'far' end)"),
        testing::EndsWith("invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"));
    collect_script_garbage();
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(ScriptApi, ScriptsOwnTheirRecords) {
    expect_results({
        {"spot = make_spot(3) return spot.x", "3"},
        {"spot.x = -4.9 return x_of(spot), x_of(nil)", "-4, -1"},
        {"SPOT['.get'].x(io.stdout)", "error: invalid 'self' in accessing variable 'x'"},
        {"SPOT['.set'].x()", "error: invalid 'self' in accessing variable 'x'"},
    });
    collect_script_garbage();
    // The global spot still holds one copy; closing the host frees it although no script let go of
    // it.
    EXPECT_EQ(witness.use_count(), 2);
    CloseScriptHost();
    EXPECT_EQ(witness.use_count(), 1);
}

} // namespace
