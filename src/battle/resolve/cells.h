#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// Floor cells as the battle rules see them: positions, rectangles of cells, lists of cells kept sorted for searches,
/// the eight directions, and what a cell is (solid, a passage, open to lines and beams).
namespace velmora::battle::logic {

using cell_t = math::point_t;
/// Right and bottom lie outside: a one-cell rectangle at (x, y) is (x, y, x + 1, y + 1).
using cell_rect_t = math::rect_t;
using cell_list_t = std::vector<cell_t>;
/// A floor cell as x + y * width; -1 for none.
using grid_no_t = std::int32_t;

/// Rows from the top, then cells from the left.
[[nodiscard]] constexpr bool cell_before(cell_t a, cell_t b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}
/// Sorted by row, then column, without repeats.
void sort_cells(cell_list_t& cells);
[[nodiscard]] bool sorted_contains(std::span<const cell_t> sorted, cell_t cell);
/// Squared distance from a point, in doubles: coordinates far off the floor neither overflow nor wrap.
[[nodiscard]] double squared_distance(cell_t cell, math::vec2_t from);
/// Nearest first. Stable, so that equal distances keep their order.
void sort_by_distance(cell_list_t& cells, math::vec2_t from);

/// The one-cell rectangle.
[[nodiscard]] constexpr cell_rect_t cell_rect(cell_t cell) {
    return cell_rect_t::at(cell, {1, 1});
}
/// Every cell of the rectangle, rows from the top, which is also sorted.
[[nodiscard]] cell_list_t rect_cells(const cell_rect_t& rect);
/// Each starts before the other ends.
[[nodiscard]] constexpr bool rect_overlaps(const cell_rect_t& a, const cell_rect_t& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
/// The rectangle grown by m cells on every side; a negative m counts as 0.
[[nodiscard]] cell_rect_t widened(const cell_rect_t& rect, std::int32_t m);
/// Overlapping once one of them is widened by one cell: touching, at a corner too.
[[nodiscard]] bool rects_adjacent(const cell_rect_t& a, const cell_rect_t& b);
/// The mean of the rectangle's cells.
[[nodiscard]] math::vec2_t cell_rect_center(const cell_rect_t& rect);

/// Directions: 0 up, then clockwise with y downwards; -1 none.
inline constexpr std::int32_t no_direction = -1;
inline constexpr std::array<cell_t, 8> direction_steps{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
/// The step of a direction; (0, 0) outside 0 to 7.
[[nodiscard]] constexpr cell_t direction_step(std::int32_t direction) {
    return direction >= 0 && direction < 8 ? direction_steps[static_cast<std::size_t>(direction)] : cell_t{};
}
/// The direction an offset points to: -1 for (0, 0) or an undefined component. Exactly halfway between two
/// directions the even one wins.
[[nodiscard]] std::int32_t direction_of(math::vec2_t offset);

/// What the rules read of one floor cell.
struct floor_cell_view_t {
    static constexpr std::int32_t solid_kind = 1;

    std::int32_t kind = solid_kind;
    /// From 1 in a room; 0 or less in none.
    std::int32_t room = -1;
    /// Non-zero where lines and beams pass.
    std::uint8_t open = 0;
};

/// What every position outside the floor reads: solid, closed and in no room.
inline constexpr floor_cell_view_t outside_floor_cell{};

/// The floor grid of a battle, as the rules read it.
class floor_grid_t {
public:
    virtual ~floor_grid_t() = default;

    [[nodiscard]] virtual std::int32_t width() const = 0;
    [[nodiscard]] virtual std::int32_t height() const = 0;
    /// The cell of a grid number; outside_floor_cell for a number that is no cell.
    [[nodiscard]] virtual floor_cell_view_t at(grid_no_t number) const = 0;

    [[nodiscard]] std::int32_t cell_count() const { return width() * height(); }
    /// -1 outside the floor.
    [[nodiscard]] grid_no_t grid_no(cell_t cell) const;
    /// A number at or beyond the cell count gives the undefined cell.
    [[nodiscard]] cell_t cell_of(grid_no_t number) const;
    [[nodiscard]] floor_cell_view_t at(cell_t cell) const { return at(grid_no(cell)); }
    [[nodiscard]] bool is_open(cell_t cell) const { return at(cell).open != 0; }
};

/// A floor held as a plain array of cells, row by row.
class plain_floor_t final : public floor_grid_t {
public:
    plain_floor_t(std::int32_t width, std::int32_t height, floor_cell_view_t fill = {});

    [[nodiscard]] std::int32_t width() const override { return width_; }
    [[nodiscard]] std::int32_t height() const override { return height_; }
    [[nodiscard]] floor_cell_view_t at(grid_no_t number) const override;
    using floor_grid_t::at;
    void set(cell_t cell, floor_cell_view_t value);

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<floor_cell_view_t> cells_;
};

/// A walkable cell in no room: a passage.
[[nodiscard]] bool cell_passable(const floor_grid_t& floor, cell_t cell);
[[nodiscard]] bool cell_is_solid(const floor_grid_t& floor, cell_t cell);
/// Whether a solid cell stops a straight line (a row, a column or a diagonal) from origin to cell, the cell itself
/// included. A cell on no straight line from origin is not blocked unless it is solid.
[[nodiscard]] bool line_blocked_by_solid(const floor_grid_t& floor, cell_t origin, cell_t cell);

} // namespace velmora::battle::logic
