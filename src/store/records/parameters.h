#pragma once

#include "platform/math/convert.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::data {

/// The four numbers of a unit.
using parameters_t = std::array<double, 4>;
/// The same as a player sees them.
using whole_parameters_t = std::array<std::int32_t, 4>;

namespace parameter {
inline constexpr std::size_t max_hp = 0;
inline constexpr std::size_t attack = 1;
inline constexpr std::size_t defence = 2;
inline constexpr std::size_t magic = 3;
} // namespace parameter

[[nodiscard]] constexpr parameters_t add_values(const parameters_t& a, const parameters_t& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}

[[nodiscard]] constexpr whole_parameters_t truncate_values(const parameters_t& values) {
    return {math::to_int(values[0]), math::to_int(values[1]), math::to_int(values[2]), math::to_int(values[3])};
}

} // namespace velmora::data
