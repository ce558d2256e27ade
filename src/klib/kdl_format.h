#pragma once

#include <cstddef>
#include <cstdint>

/// The tag byte of the kdl format, shared by the reader and the writer. docs/kdl.md describes the format.
namespace velmora {

enum class kdl_type_t : std::uint8_t {
    unknown = 0,
    null = 1,
    bool_false = 2,
    bool_true = 3,
    signed_int = 4,
    unsigned_int = 5,
    real = 6,
    string = 7,
    array = 8,
    object = 9,
    binary = 10,
    pooled_string = 11,
};

/// The size of the number that follows a tag. Files can also hold the codes 5 to 7, which no read accepts.
enum class kdl_width_t : std::uint8_t { none = 0, one = 1, two = 2, four = 3, eight = 4 };

namespace kdl_detail {

/// Ends the innermost open container before the rest of the byte counts as a tag.
inline constexpr std::uint8_t close_bit = 0x80;
/// Starts and ends the string pool.
inline constexpr std::uint8_t pool_mark = 0x00;

[[nodiscard]] constexpr kdl_type_t type_of(std::uint8_t tag) {
    return static_cast<kdl_type_t>(tag & 0x0f);
}

[[nodiscard]] constexpr kdl_width_t width_of(std::uint8_t tag) {
    return static_cast<kdl_width_t>((tag >> 4) & 0x07);
}

[[nodiscard]] constexpr std::uint8_t make_tag(kdl_type_t type, kdl_width_t width) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(width) & 0x07) << 4 | (static_cast<unsigned>(type) & 0x0f));
}

[[nodiscard]] constexpr std::size_t byte_count(kdl_width_t width) {
    return width == kdl_width_t::none ? 0 : std::size_t{1} << (static_cast<unsigned>(width) - 1);
}

} // namespace kdl_detail
} // namespace velmora
