/*
 * Converts between cell numbers, cell coordinates and world positions. The cell functions share
 * the size stored by set_floor_grid_size; until it is set, the size is zero and no number is a
 * cell. The axis functions take their size as an argument. An undefined cell turns into NaN in
 * point_to_float and stays NaN in world x and z.
 */
#include "foundation/util/grid.h"

#include "foundation/util/points.h"

#include <cmath>

floor_grid_size_t& floor_grid_size() {
    static floor_grid_size_t size;
    return size;
}

void set_floor_grid_size(std::uint32_t width, std::uint32_t height) {
    floor_grid_size() = {width, height, width * height};
}

std::int32_t grid_cell_index(std::int32_t x, std::int32_t y) {
    const floor_grid_size_t& grid = floor_grid_size();
    // As unsigned, a negative coordinate becomes huge, -1 being 4294967295, so one comparison per
    // axis rejects both sides.
    if (static_cast<std::uint32_t>(x) >= grid.width || static_cast<std::uint32_t>(y) >= grid.height) {
        return -1;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * grid.width);
}

math::point_t grid_cell_point(std::int32_t index) {
    const floor_grid_size_t& grid = floor_grid_size();
    const auto number = static_cast<std::uint32_t>(index);
    // Catches -1 as well, and keeps an empty grid's zero width out of the divisions below.
    if (number >= grid.cell_count) {
        return undefined_point;
    }
    return {static_cast<std::int32_t>(number % grid.width), static_cast<std::int32_t>(number / grid.width)};
}

float grid_axis_to_world(float value, std::uint32_t size, bool flipped) {
    if (std::isnan(value)) {
        return value;
    }
    const float count = static_cast<float>(size);
    const float t = flipped ? count - 1 - value : value;
    // With a size of 10, column 0 lies at (0 - 5) * 5 = -25, and row 0, flipped, at (9 - 5) * 5 =
    // 20.
    return (t - count * 0.5f) * world_units_per_cell;
}

float world_to_grid_axis(float world, std::uint32_t size, bool flipped) {
    const float count = static_cast<float>(size);
    const float t = world / world_units_per_cell + count * 0.5f;
    // Flipping is its own inverse: with a size of 10, world 20 gives t = 9 and so row 0.
    return flipped ? count - 1 - t : t;
}

math::vec3_t grid_point_to_world(math::vec2_t cell) {
    const floor_grid_size_t& grid = floor_grid_size();
    return {grid_axis_to_world(cell.x, grid.width, false), 0, grid_axis_to_world(cell.y, grid.height, true)};
}

math::vec3_t grid_point_to_world_at_height(math::vec2_t cell, float height) {
    math::vec3_t world = grid_point_to_world(cell);
    world.y = std::isnan(height) ? 0 : height;
    return world;
}

math::vec3_t grid_cell_world(math::point_t cell) {
    return grid_point_to_world(point_to_float(cell));
}

math::vec3_t grid_cell_world(const math::rect_t& area) {
    return grid_point_to_world(rect_center(area));
}

math::vec3_t grid_index_to_world(std::int32_t index) {
    return grid_cell_world(grid_cell_point(index));
}
