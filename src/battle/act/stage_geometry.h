#pragma once

#include "battle/act/participant.h"
#include "interface/interface.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>

/// The floor geometry that the timed parts work out: centres of areas, unit sizes and directions.
namespace velmora::battle::act {

inline constexpr std::int32_t no_direction = 8;
inline constexpr std::int32_t no_coordinate = std::numeric_limits<std::int32_t>::min();

/// The middle of an area in cell units, its right and bottom lying outside; a coordinate that is not set gives NaN.
[[nodiscard]] Interface::cell_point_t area_centre(const math::rect_t& area);
/// A cell in cell units; a coordinate that is not set gives NaN.
[[nodiscard]] Interface::cell_point_t cell_point(math::point_t cell);
/// The side of the unit's square in cells; 0 without its record.
[[nodiscard]] std::int32_t unit_size(const pre_unit_t& unit);
/// How much higher a unit's arcs go: √size for a big unit, √2 for one of the shapes that stand tall, else 1.
[[nodiscard]] double size_factor(const pre_unit_t& unit);
/// Whether the direction is one of 0 to 7.
[[nodiscard]] bool is_direction(std::int32_t direction);
/// The direction's angle, d × 2π/8; NaN for no direction.
[[nodiscard]] double direction_angle(std::int32_t direction);
/// The direction 0 to 7 nearest to an angle.
[[nodiscard]] std::int32_t nearest_direction(double angle);

} // namespace velmora::battle::act
