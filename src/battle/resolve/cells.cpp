/*
 * Orders floor cells by row and column, measures distances and directions between them, and
 * answers what lies at a position. Lookups by position go through grid_no, which turns a cell off
 * the floor into -1; the plain floor reads that as a solid, closed cell, so the passage and line
 * tests carry no bounds checks of their own. Searching with sorted_contains relies on the order
 * that sort_cells and rect_cells produce, so a list reordered by sort_by_distance must be sorted
 * again first.
 */
#include "battle/resolve/cells.h"

#include "foundation/util/numeric.h"
#include "foundation/util/points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora::battle::logic {

void sort_cells(cell_list_t& cells) {
    std::ranges::sort(cells, cell_before);
    // Unique drops only neighbouring repeats, so the sort has to come first.
    const auto [first, last] = std::ranges::unique(cells);
    cells.erase(first, last);
}

bool sorted_contains(std::span<const cell_t> sorted, cell_t cell) {
    return std::ranges::binary_search(sorted, cell, cell_before);
}

double squared_distance(cell_t cell, math::vec2_t from) {
    const double dx = static_cast<double>(cell.x) - from.x;
    const double dy = static_cast<double>(cell.y) - from.y;
    return dx * dx + dy * dy;
}

void sort_by_distance(cell_list_t& cells, math::vec2_t from) {
    std::ranges::stable_sort(cells, {}, [from](cell_t cell) { return squared_distance(cell, from); });
}

cell_list_t rect_cells(const cell_rect_t& rect) {
    cell_list_t cells;
    if (rect.empty()) {
        return cells;
    }
    cells.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(rect.right - rect.left) *
                                           static_cast<std::int64_t>(rect.bottom - rect.top)));
    for (std::int64_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int64_t x = rect.left; x < rect.right; ++x) {
            cells.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        }
    }
    return cells;
}

cell_rect_t widened(const cell_rect_t& rect, std::int32_t m) {
    m = std::max(m, 0);
    // Saturation pins an edge at the integer limit; a wrapped edge would turn the rectangle inside
    // out.
    return {saturating_add(rect.left, -m), saturating_add(rect.top, -m), saturating_add(rect.right, m),
            saturating_add(rect.bottom, m)};
}

// Cells (0, 0) and (1, 1) count: the first widens to (-1, -1, 2, 2), which reaches over column and
// row 1. Cell (2, 0) does not, as right edges are exclusive. Overlapping rectangles count too.
bool rects_adjacent(const cell_rect_t& a, const cell_rect_t& b) {
    return rect_overlaps(widened(a, 1), b);
}

math::vec2_t cell_rect_center(const cell_rect_t& rect) {
    return rect_center(rect);
}

std::int32_t direction_of(math::vec2_t offset) {
    if (offset.x == 0 && offset.y == 0) {
        return no_direction;
    }
    constexpr float quarter = 1.5707964f;
    constexpr float full = 6.2831855f;
    // The quarter turn moves up, which atan2 gives as minus a quarter, to 0; right then lands on
    // 2.
    const float a = std::atan2(offset.y, offset.x) + quarter;
    if (std::isnan(a)) {
        return no_direction;
    }
    // An angle just short of a full turn rounds to 8, as (-1, -10) does from about 7.87; the
    // remainder below folds it back to 0.
    const float d = round_half_even(wrap_period(full, a) * 8 / full);
    return (static_cast<std::int32_t>(d) % 8 + 8) % 8;
}

grid_no_t floor_grid_t::grid_no(cell_t cell) const {
    // As unsigned, a negative coordinate becomes huge, so one comparison per axis rejects both
    // sides.
    if (static_cast<std::uint32_t>(cell.x) >= static_cast<std::uint32_t>(width()) ||
        static_cast<std::uint32_t>(cell.y) >= static_cast<std::uint32_t>(height())) {
        return -1;
    }
    return cell.x + cell.y * width();
}

cell_t floor_grid_t::cell_of(grid_no_t number) const {
    if (number < 0 || number >= cell_count() || width() <= 0) {
        return undefined_point;
    }
    return {number % width(), number / width()};
}

plain_floor_t::plain_floor_t(std::int32_t width, std::int32_t height, floor_cell_view_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

floor_cell_view_t plain_floor_t::at(grid_no_t number) const {
    return number >= 0 && static_cast<std::size_t>(number) < cells_.size() ? cells_[static_cast<std::size_t>(number)]
                                                                           : outside_floor_cell;
}

void plain_floor_t::set(cell_t cell, floor_cell_view_t value) {
    // A cell off the floor is ignored.
    if (const grid_no_t number = grid_no(cell); number >= 0) {
        cells_[static_cast<std::size_t>(number)] = value;
    }
}

bool cell_passable(const floor_grid_t& floor, cell_t cell) {
    const floor_cell_view_t found = floor.at(cell);
    return found.kind != floor_cell_view_t::solid_kind && found.room <= 0;
}

bool cell_is_solid(const floor_grid_t& floor, cell_t cell) {
    return floor.at(cell).kind == floor_cell_view_t::solid_kind;
}

bool line_blocked_by_solid(const floor_grid_t& floor, cell_t origin, cell_t cell) {
    if (cell_is_solid(floor, cell)) {
        return true;
    }
    // Wide, so that coordinates far off the floor do not overflow.
    const std::int64_t dx = std::int64_t{cell.x} - origin.x;
    const std::int64_t dy = std::int64_t{cell.y} - origin.y;
    // The same cell, or an offset on no row, column or diagonal, has no cells between to test.
    if ((dx == 0 && dy == 0) || (dx != 0 && dy != 0 && std::llabs(dx) != std::llabs(dy))) {
        return false;
    }
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const std::int64_t sx = (dx > 0) - (dx < 0);
    const std::int64_t sy = (dy > 0) - (dy < 0);
    // From (2, 2) to (5, 5) this tests (3, 3) and (4, 4); the target was tested above, and the
    // origin is not tested.
    for (std::int64_t i = 1; i < n; ++i) {
        const cell_t step{static_cast<std::int32_t>(origin.x + i * sx), static_cast<std::int32_t>(origin.y + i * sy)};
        if (cell_is_solid(floor, step)) {
            return true;
        }
    }
    return false;
}

} // namespace velmora::battle::logic
