#include "script/lua/chunk.h"

#include "script/host.h"
#include "script/support/script_test_base.h"
#include "support/damage.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view header = "\x1bLua\x51\0\1\4\4\4\x08\0"sv;

enum opcode_t : std::uint32_t { move = 0, load_constant = 1, get_upvalue = 4, set_global = 7, ret = 30, closure = 36 };

constexpr std::uint32_t a_b(opcode_t opcode, std::uint32_t a, std::uint32_t b) {
    return opcode | a << 6 | b << 23;
}

constexpr std::uint32_t a_bx(opcode_t opcode, std::uint32_t a, std::uint32_t bx) {
    return opcode | a << 6 | bx << 14;
}

void put_string(os::byte_writer_t& out, std::string_view text) {
    out.u32(text.size() + 1).text(text).u8(0);
}

void put_words(os::byte_writer_t& out, std::initializer_list<std::uint32_t> words) {
    out.u32(words.size());
    for (const std::uint32_t word : words) {
        out.u32(word);
    }
}

/// As a 32-bit compiler writes: local n = 2.5; function f() return n, "hi", true, nil end
os::bytes_t narrow_chunk() {
    os::byte_writer_t out;
    put_string(out.text(header), "@old.lua");
    out.u32(0).u32(0).u8(0).u8(0).u8(2).u8(2);
    put_words(
        out, {a_bx(load_constant, 0, 0), a_bx(closure, 1, 0), a_b(move, 0, 0), a_bx(set_global, 1, 1), a_b(ret, 0, 1)});
    put_string(out.u32(2).u8(LUA_TNUMBER).f64(2.5).u8(LUA_TSTRING), "f");

    out.u32(1).u32(0).u32(2).u32(2).u8(1).u8(0).u8(0).u8(4);
    put_words(out, {a_b(get_upvalue, 0, 0), a_bx(load_constant, 1, 0), a_bx(load_constant, 2, 1),
                    a_bx(load_constant, 3, 2), a_b(ret, 0, 5), a_b(ret, 0, 1)});
    put_string(out.u32(3).u8(LUA_TSTRING), "hi");
    out.u8(LUA_TBOOLEAN).u8(1).u8(LUA_TNIL).u32(0);
    put_words(out, {2, 2, 2, 2, 2, 2});
    put_string(out.u32(0).u32(1), "n");

    put_words(out, {1, 2, 2, 2, 2});
    put_string(out.u32(1), "n");
    return out.u32(1).u32(4).u32(0).take();
}

using Chunk = test::script_test_t;

TEST_F(Chunk, RunsOneThatWasCompiledFor32Bits) {
    files.write("script/old.scb", narrow_chunk());
    ASSERT_TRUE(LoadScript(script_path(u"old"))) << log.take();
    expect_results({
        {"f()", R"(2.5, "hi", true, nil)"},
        {"debug.getinfo(f).source, debug.getupvalue(f, 1)", R"("@old.lua", "n", 2.5)"},
    });
}

TEST_F(Chunk, RunsOneThatWasCompiledHere) {
    script::api_t(script_state()).bind("run", [](lua_State* state) {
        const std::string_view chunk(lua_tostring(state, 1), lua_objlen(state, 1));
        return script::push(state, RunScriptBuffer(os::as_bytes(chunk), "dump"));
    });
    EXPECT_EQ(scripts.eval("run(string.dump(function() n = 3 end)), n"), "true, 3");
}

TEST_F(Chunk, RefusesDamagedOnes) {
    os::bytes_t cut = narrow_chunk();
    cut.pop_back();
    os::byte_writer_t nested;
    nested.text(header);
    for (int depth = 0; depth < 100000; ++depth) {
        nested.zeros(24).u32(1);
    }
    for (const os::bytes_t& chunk : {cut, nested.take()}) {
        EXPECT_FALSE(RunScriptBuffer(chunk, "old"));
        EXPECT_EQ(log.take(), "LuaScript : loading buffer : SCRIPT SYNTAX ERROR : old: damaged precompiled chunk\n");
    }

    test::feed_damaged(narrow_chunk(), [](os::byte_view_t chunk) {
        EXPECT_NE(velmora::lua::load_chunk(script_state(), chunk, "old"), LUA_ERRMEM);
        lua_pop(script_state(), 1);
    });
}

} // namespace
