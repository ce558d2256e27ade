#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>

// The cells of the current floor. A cell number is x + y * width; -1 is no cell. One cell is 5 world units, the grid is
// centred on the origin, world x grows with the column and world z with falling rows.

/// The size of the current floor. The floor sets it when it is built or restored, and it keeps the values of the last
/// floor after that floor is gone.
struct floor_grid_size_t {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t cell_count = 0; ///< width * height
};

[[nodiscard]] floor_grid_size_t& floor_grid_size();
void set_floor_grid_size(std::uint32_t width, std::uint32_t height);

inline constexpr float world_units_per_cell = 5.0f;

/// -1 outside the grid; negative coordinates are outside.
[[nodiscard]] std::int32_t grid_cell_index(std::int32_t x, std::int32_t y);
[[nodiscard]] inline std::int32_t grid_cell_index(math::point_t cell) {
    return grid_cell_index(cell.x, cell.y);
}
/// Undefined coordinates for a number that is no cell.
[[nodiscard]] math::point_t grid_cell_point(std::int32_t index);

/// One coordinate of a cell in world units; NaN stays NaN. A flipped axis counts from its far end.
[[nodiscard]] float grid_axis_to_world(float value, std::uint32_t size, bool flipped);
/// The cell coordinate of a world coordinate along one axis: the inverse of grid_axis_to_world.
[[nodiscard]] float world_to_grid_axis(float world, std::uint32_t size, bool flipped);
/// At height 0.
[[nodiscard]] math::vec3_t grid_point_to_world(math::vec2_t cell);
/// A NaN height is 0.
[[nodiscard]] math::vec3_t grid_point_to_world_at_height(math::vec2_t cell, float height);
/// The centre of a cell.
[[nodiscard]] math::vec3_t grid_cell_world(math::point_t cell);
/// The centre of an area of cells whose right and bottom lie outside it.
[[nodiscard]] math::vec3_t grid_cell_world(const math::rect_t& area);
[[nodiscard]] math::vec3_t grid_index_to_world(std::int32_t index);
