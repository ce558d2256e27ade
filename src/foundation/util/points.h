#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <limits>

// Points and rectangles of cells, whose coordinates may be undefined. In a float point that is NaN.

inline constexpr std::int32_t undefined_coordinate = std::numeric_limits<std::int32_t>::min();
inline constexpr math::point_t undefined_point{undefined_coordinate, undefined_coordinate};
/// Right and bottom lie outside a rectangle, so it is the last column and row that are undefined.
inline constexpr math::rect_t undefined_rect{undefined_coordinate, undefined_coordinate, undefined_coordinate + 1,
                                             undefined_coordinate + 1};

[[nodiscard]] math::vec2_t point_to_float(math::point_t point);
/// Rounds half to even.
[[nodiscard]] math::point_t float_to_point(math::vec2_t point);

/// Midway between the first and the last covered cell; of a single cell, that cell.
[[nodiscard]] math::vec2_t rect_center(const math::rect_t& rect);
/// Midway between the two centres.
[[nodiscard]] math::vec2_t rects_midpoint(const math::rect_t& a, const math::rect_t& b);
