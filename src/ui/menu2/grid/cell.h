#pragma once

#include "platform/math/vector.h"

#include <array>
#include <cstdint>

namespace menu2 {

/// The address of a cell. Mind the words: a row is a strip that runs down the screen, rows stand side by side, and the
/// column is the index of an item within its row. A plain list is one row.
struct GridT {
    /// As a row: the header items on the left. As a column: the row's title on top.
    static constexpr std::int32_t header = -1;

    std::int32_t row = 0;
    std::int32_t column = 0;

    friend constexpr bool operator==(GridT, GridT) = default;
};

inline constexpr GridT no_cell{-1, 0};

/// The two ways through a grid: down the items of a row, and across the rows.
enum class axis_t { vertical, horizontal };
inline constexpr std::array both_axes{axis_t::vertical, axis_t::horizontal};

[[nodiscard]] constexpr axis_t across(axis_t axis) {
    return axis == axis_t::vertical ? axis_t::horizontal : axis_t::vertical;
}

[[nodiscard]] constexpr std::int32_t along(GridT cell, axis_t axis) {
    return axis == axis_t::vertical ? cell.column : cell.row;
}

[[nodiscard]] constexpr float along(math::vec2_t point, axis_t axis) {
    return axis == axis_t::vertical ? point.y : point.x;
}

/// A copy with another value on one axis.
[[nodiscard]] constexpr GridT with(GridT cell, axis_t axis, std::int32_t index) {
    return axis == axis_t::vertical ? GridT{cell.row, index} : GridT{index, cell.column};
}

[[nodiscard]] constexpr math::vec2_t with(math::vec2_t point, axis_t axis, float value) {
    return axis == axis_t::vertical ? math::vec2_t{point.x, value} : math::vec2_t{value, point.y};
}

} // namespace menu2
