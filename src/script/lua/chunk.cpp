#include "script/lua/chunk.h"

#include <lua.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::lua {
namespace {

/// The signature, version 5.1, the official format, little-endian, the sizes of int, size_t, an instruction and a
/// number, and that numbers are reals.
constexpr std::string_view narrow_header("\x1bLua\x51\0\1\4\4\4\x08\0", 12);
constexpr std::string_view native_header("\x1bLua\x51\0\1\4\x08\4\x08\0", 12);
static_assert(sizeof(std::size_t) == 8);
constexpr std::size_t size_width_position = 8;

constexpr std::size_t int_size = 4;
constexpr std::size_t instruction_size = 4;
/// The first and last line; the counts of upvalues and parameters, the vararg flag and the stack size.
constexpr std::size_t function_facts_size = 2 * int_size + 4;
constexpr int deepest_function = LUAI_MAXCCALLS;

/// Copies a precompiled chunk into this machine's form, checking every length and count against what is left of it:
/// Lua's own loader allocates what a length says before it reads a byte. Only the lengths of strings depend on the
/// machine's word size.
class chunk_widener_t {
public:
    /// The chunk's strings have lengths of length_size bytes.
    chunk_widener_t(os::byte_view_t chunk, std::size_t length_size) : in_(chunk), length_size_(length_size) {}

    /// Nothing when the chunk is damaged.
    std::optional<os::bytes_t> widen() {
        copy(narrow_header.size());
        out_.patch(size_width_position, std::uint8_t{sizeof(std::size_t)});
        copy_function(0);
        return in_.ok() ? std::optional(out_.take()) : std::nullopt;
    }

private:
    void copy(std::size_t size) { out_.bytes(in_.bytes(size)); }

    /// A length counts the closing NUL, so 0 stands for no string at all.
    std::size_t copy_optional_string() {
        const std::size_t length = length_size_ == sizeof(std::uint32_t) ? in_.u32() : in_.u64();
        out_.write(length);
        copy(length);
        return length;
    }

    void copy_string() {
        if (copy_optional_string() == 0) {
            in_.fail();
        }
    }

    template <class CopyItem>
    void copy_list(CopyItem copy_item) {
        const std::uint32_t count = in_.u32();
        out_.u32(count);
        for (std::uint32_t item = 0; item < count && in_.ok(); ++item) {
            copy_item();
        }
    }

    void copy_constant() {
        const std::uint8_t type = in_.u8();
        out_.u8(type);
        switch (type) {
        case LUA_TNIL: break;
        case LUA_TBOOLEAN: copy(1); break;
        case LUA_TNUMBER: copy(sizeof(lua_Number)); break;
        case LUA_TSTRING: copy_string(); break;
        default: in_.fail(); break;
        }
    }

    void copy_local_variable() {
        copy_string();
        copy(2 * int_size); // where it is alive
    }

    void copy_function(int depth) {
        if (depth > deepest_function) {
            in_.fail();
            return;
        }
        copy_optional_string(); // the source's name
        copy(function_facts_size);
        copy_list([&] { copy(instruction_size); });
        copy_list([&] { copy_constant(); });
        copy_list([&] { copy_function(depth + 1); });
        copy_list([&] { copy(int_size); }); // each instruction's line
        copy_list([&] { copy_local_variable(); });
        copy_list([&] { copy_string(); }); // the upvalues' names
    }

    os::byte_reader_t in_;
    std::size_t length_size_;
    os::byte_writer_t out_;
};

int load_as_it_is(lua_State* state, os::byte_view_t chunk, const std::string& name) {
    return luaL_loadbuffer(state, os::as_text(chunk).data(), chunk.size(), name.c_str());
}

} // namespace

int load_chunk(lua_State* state, os::byte_view_t chunk, std::string_view name) {
    const std::string chunk_name(name);
    const std::string_view text = os::as_text(chunk);
    const bool narrow = text.starts_with(narrow_header);
    // Lua refuses any other header of a precompiled chunk before it reads further.
    if (!narrow && !text.starts_with(native_header)) {
        return load_as_it_is(state, chunk, chunk_name);
    }
    const std::size_t length_size = narrow ? sizeof(std::uint32_t) : sizeof(std::size_t);
    if (const std::optional<os::bytes_t> widened = chunk_widener_t(chunk, length_size).widen()) {
        return load_as_it_is(state, *widened, chunk_name);
    }
    lua_pushfstring(state, "%s: damaged precompiled chunk", chunk_name.c_str());
    return LUA_ERRSYNTAX;
}

} // namespace velmora::lua
