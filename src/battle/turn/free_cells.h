#pragma once

#include "battle/resolve/cells.h"

#include <cstdint>
#include <functional>
#include <optional>

/// Where to put something near a cell: dropped items, summoned and warped units, traps, restored objects. Both
/// searches walk the square spiral around a centre, started in a direction, and ask the placement rule at each cell;
/// the thing is not placed, the caller places it at the answer.
namespace velmora::battle::logic {

struct cell_result_t {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool found = false;
};

/// What a placement rule is told about the thing placed.
struct placement_query_t {
    std::uint8_t flag = 0;
    /// 1 a unit, 3 to 12 floor objects.
    std::int32_t mode = 0;
    /// The thing covers size x size cells from the tested one.
    std::int32_t size = 1;
    std::int32_t extra = 0;
    const void* data = nullptr;
};

/// Whether the thing fits at a cell.
using can_place_t = std::function<bool(const placement_query_t&, cell_t)>;

/// The battle's placement rule, which the battle sets at start-up; without one no cell fits.
void set_placement_rule(can_place_t rule);

inline constexpr std::int32_t spiral_cell_limit = 200;
inline constexpr std::int32_t first_ring_end = 9;

/// The index-th offset of the square spiral: 0 the centre, 1 to 8 the first ring in an order fixed by the direction,
/// then the outer rings, each from the cell straight ahead in the direction, clockwise. Nothing for a direction above
/// 8 (8 acts as 0) or below 0.
[[nodiscard]] std::optional<cell_t> spiral_offset(std::int32_t index, std::int32_t direction);

/// With a reference cell and a start in the first ring, the fitting cell of that ring nearest to the reference
/// (the earlier one of equals); otherwise, or when none fits, the first fitting cell on. An undefined reference is
/// no reference; an undefined centre has no cell that fits.
[[nodiscard]] cell_result_t find_free_cell_near(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                                std::int32_t start, const cell_t* reference, const can_place_t& rule);
[[nodiscard]] cell_result_t find_free_cell_near(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                                std::int32_t start, const cell_t* reference);
/// The first fitting cell of the spiral.
[[nodiscard]] cell_result_t find_free_cell_around(cell_t centre, std::int32_t direction, const placement_query_t& query,
                                                  const can_place_t& rule);
[[nodiscard]] cell_result_t find_free_cell_around(cell_t centre, std::int32_t direction,
                                                  const placement_query_t& query);

} // namespace velmora::battle::logic
