#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>

// The eight directions of the grid: 0 is up (decreasing y), and the numbers go clockwise.

inline constexpr std::int32_t direction_count = 8;
inline constexpr std::int32_t no_direction = -1;

/// The step to the neighbouring cell; (0, 0) for a number that is no direction.
[[nodiscard]] math::point_t direction_offset(std::int32_t direction);
/// The same with length 1.
[[nodiscard]] math::vec2_t direction_vector(std::int32_t direction);

/// The angle of a world vector: 0 for +z, a quarter turn for +x; NaN for the zero vector.
[[nodiscard]] float vector_to_angle(float x, float z);
/// The nearest direction, the even one when two are as near; no_direction for NaN.
[[nodiscard]] std::int32_t angle_to_direction(float angle);
/// Turns clockwise by eighths; no_direction for a number that is no direction.
[[nodiscard]] std::int32_t rotate_direction(std::int32_t direction, std::int32_t steps);
