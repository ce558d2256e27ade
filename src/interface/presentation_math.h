#pragma once

#include "platform/math/vector.h"

#include <cstdint>

/// Small sums shared by the HUD's drawers, the screen effects and the battle rules, so that every caller gets the
/// same answer.
namespace velmora::Interface {

/// {cos(angle) length, sin(angle) length}.
[[nodiscard]] math::vec2_t polar_to_vector(float angle, float length);
/// {angle, length} of a vector: the inverse of polar_to_vector.
[[nodiscard]] math::vec2_t vector_to_polar(math::vec2_t v);
[[nodiscard]] float vector_length2(float x, float y);

/// The colour at the widget's opacity times the factor: only its alpha changes, and a product of exactly 1 keeps the
/// colour as it is.
[[nodiscard]] std::uint32_t fade_colour(double opacity, std::uint32_t colour, double factor);

/// The id of a slot's table entry: 1 to 9 and 19 as they are for the first table, 20 more for the second; 0 for any
/// other slot.
[[nodiscard]] std::int32_t slot_table_id(std::uint32_t n, bool first);

/// A signed limit byte: itself when not negative; else the value, but at least the byte's magnitude.
[[nodiscard]] std::int32_t byte_limit(std::int8_t limit, std::int32_t value);
/// Bit 0x80 of the second flag byte, or bit 0x40 of the first.
[[nodiscard]] bool flag_pair(std::uint8_t first, std::uint8_t second);
/// Bit 0x10 of the byte as 0 or 1, plus 2 for bit 0x20.
[[nodiscard]] std::int32_t flag_code(std::uint8_t flags);
/// The area selectors 0x220000F6, 0x220000F7 and 0x220000FD read as 0x220000F0.
[[nodiscard]] std::int32_t fold_id(std::int32_t id);
[[nodiscard]] constexpr bool has_id(std::int32_t id) {
    return id != 0;
}

/// The next double below x. NaN and -infinity stay; zero of either sign gives the negative subnormal of least
/// magnitude.
[[nodiscard]] double next_below(double x);

} // namespace velmora::Interface
