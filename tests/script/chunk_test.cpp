/*
 * Loads precompiled Lua 5.1 chunks: one assembled by hand with 4-byte sizes, one dumped by the Lua
 * that runs here, and damaged forms of both. The helpers write the pieces of the hand-made chunk
 * in the order in which the loader reads them, so a count in narrow_chunk must match the items
 * that follow it.
 */
#include "script/lua/chunk.h"

#include "script/host.h"
#include "script/support/script_test_base.h"
#include "support/damage.h"

namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the zero bytes; as a plain C string the header would end before its sixth
// byte.
constexpr std::string_view header = "\x1bLua\x51\0\1\4\4\4\x08\0"sv;

enum opcode_t : std::uint32_t { move = 0, load_constant = 1, get_upvalue = 4, set_global = 7, ret = 30, closure = 36 };

// B sits above a 9-bit gap for the unused C operand. For a return it is the number of values plus
// one: 5 returns four values, 1 returns none.
constexpr std::uint32_t a_b(opcode_t opcode, std::uint32_t a, std::uint32_t b) {
    return opcode | a << 6 | b << 23;
}

constexpr std::uint32_t a_bx(opcode_t opcode, std::uint32_t a, std::uint32_t bx) {
    return opcode | a << 6 | bx << 14;
}

// The length counts the closing zero: "hi" is written as 3, 'h', 'i', 0.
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
    // The move after the closure is not run as a move: it tells the closure to take register 0,
    // the local n, as its upvalue.
    put_words(
        out, {a_bx(load_constant, 0, 0), a_bx(closure, 1, 0), a_b(move, 0, 0), a_bx(set_global, 1, 1), a_b(ret, 0, 1)});
    put_string(out.u32(2).u8(LUA_TNUMBER).f64(2.5).u8(LUA_TSTRING), "f");

    // One nested function follows. The zero after that count is an absent source name, so f takes
    // "@old.lua" from its parent.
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

/// What this machine's compiler makes of a small script.
os::bytes_t native_chunk() {
    lua_State* const state = script_state();
    EXPECT_EQ(luaL_loadstring(state, "local t = {'x', 2} function g(a) return t[a] end"), 0);
    os::bytes_t chunk;
    lua_dump(
        state,
        [](lua_State*, const void* data, std::size_t size, void* out) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            static_cast<os::bytes_t*>(out)->insert(static_cast<os::bytes_t*>(out)->end(), bytes, bytes + size);
            return 0;
        },
        &chunk);
    lua_pop(state, 1);
    return chunk;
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
        // The chunk holds zero bytes, so its length has to come from lua_objlen.
        const std::string_view chunk(lua_tostring(state, 1), lua_objlen(state, 1));
        return script::push(state, RunScriptBuffer(os::as_bytes(chunk), "dump"));
    });
    EXPECT_EQ(scripts.eval("run(string.dump(function() n = 3 end)), n"), "true, 3");
}

TEST_F(Chunk, RunsOneThatWasCompiledHereFromAFile) {
    files.write("script/new.scb", native_chunk());
    ASSERT_TRUE(LoadScript(script_path(u"new"))) << log.take();
    expect_results({{"g(1), g(2), g(3)", R"("x", 2, nil)"}});
}

TEST_F(Chunk, RefusesDamagedOnes) {
    os::bytes_t cut = narrow_chunk();
    cut.pop_back();
    os::byte_writer_t nested;
    nested.text(header);
    for (int depth = 0; depth < 100000; ++depth) {
        // An otherwise empty function that announces one nested function: 24 zero bytes for its
        // name, lines, flags, code and constants, then the count 1. At this depth a loader that
        // recurses without a limit would exhaust its stack.
        nested.zeros(24).u32(1);
    }
    os::bytes_t native_cut = native_chunk();
    native_cut.pop_back();
    // Twenty bytes: a native header and a source name of 1 GiB, or of 256 GiB.
    const auto long_name = [](std::uint64_t length) {
        return os::byte_writer_t().text("\x1bLua\x51\0\1\4\x08\4\x08\0"sv).u64(length).take();
    };
    for (const os::bytes_t& chunk :
         {cut, nested.take(), native_cut, long_name(std::uint64_t{1} << 30), long_name(std::uint64_t{256} << 30)}) {
        EXPECT_FALSE(RunScriptBuffer(chunk, "old"));
        EXPECT_EQ(log.take(), "LuaScript : loading buffer : SCRIPT SYNTAX ERROR : old: damaged precompiled chunk\n");
    }

    for (const os::bytes_t& chunk : {narrow_chunk(), native_chunk()}) {
        test::feed_damaged(chunk, [](os::byte_view_t damaged) {
            // A changed byte may still give a loadable chunk, so success is allowed; but a size
            // read from damaged bytes must not end as a failed allocation.
            EXPECT_NE(velmora::lua::load_chunk(script_state(), damaged, "old"), LUA_ERRMEM);
            lua_pop(script_state(), 1);
        });
    }
}

} // namespace
