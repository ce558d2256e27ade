/*
 * Reads and writes the pad choice and the window's place straight in the registry's main section,
 * with no copy kept here. A pad choice is spread over two values: a state that says whether a pad
 * is named, and an identity whose size tells which kind of pad it is. The state is read first, and
 * the identity counts only when the state is not zero.
 */
#include "settings/devices.h"

#include "foundation/system/registry.h"
#include "settings/options.h"

#include <optional>
#include <string_view>

namespace settings {
namespace {

constexpr std::u16string_view pad_state_name = u"PadState";
constexpr std::u16string_view pad_identity_name = u"PadIdentity";
constexpr std::u16string_view window_rect_name = u"WindowRect";

os::bytes_t encode(const math::rect_t& rect) {
    return os::byte_writer_t().i32(rect.left).i32(rect.top).i32(rect.right).i32(rect.bottom).take();
}

} // namespace

pad_choice_t read_pad_choice() {
    using enum pad_choice_t::kind_t;
    if (RegistryReadDword(main_section, pad_state_name).value_or(0) == 0) {
        return {.kind = automatic};
    }
    pad_identity_t bytes{};
    // Four bytes are an XInput index and sixteen a DirectInput identity. A missing value or
    // another size matches neither, and the pad counts as unnamed.
    const std::optional<std::size_t> size = RegistryRead(main_section, pad_identity_name, bytes);
    if (size == sizeof(std::uint32_t)) {
        return {.kind = xinput, .user_index = os::byte_reader_t(bytes).u32()};
    }
    return size == bytes.size() ? pad_choice_t{.kind = directinput, .identity = bytes} : pad_choice_t{.kind = unnamed};
}

void store_pad_state(bool named) {
    RegistryWriteDwordUnlessDefault(main_section, pad_state_name, named, 0);
}

void store_pad_identity(std::uint32_t user_index) {
    RegistryWriteDword(static_cast<std::int32_t>(user_index), main_section, pad_identity_name);
}

// Shares its value name with the overload for an index, so storing one kind replaces the other.
void store_pad_identity(const pad_identity_t& identity) {
    RegistryWrite(main_section, pad_identity_name, REG_BINARY, identity);
}

void erase_pad_choice() {
    RegistryDelete(main_section, pad_state_name);
    RegistryDelete(main_section, pad_identity_name);
}

math::rect_t read_window_rect(const math::rect_t& fallback) {
    // The result of the read is not checked, so the buffer has to hold a usable rectangle
    // beforehand.
    os::bytes_t bytes = encode(fallback);
    RegistryRead(main_section, window_rect_name, bytes);
    os::byte_reader_t in(bytes);
    // The same order as in encode, which the braces guarantee.
    return {in.i32(), in.i32(), in.i32(), in.i32()};
}

void store_window_rect(const math::rect_t& rect) {
    RegistryWrite(main_section, window_rect_name, REG_BINARY, encode(rect));
}

} // namespace settings
