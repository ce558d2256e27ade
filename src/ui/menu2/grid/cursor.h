#pragma once

#include "ui/menu2/grid/cell.h"
#include "ui/menu2/look/cursor.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace menu2 {

class grid_layout_t;
class grid_rows_t;

/// The cursor of a grid menu: its cell, where it may go, and its look. It may rest on a cell without an item, but not
/// on a header or on an item that is to be skipped.
class grid_cursor_t {
public:
    struct step_t {
        GridT cell;
        /// It is reached by way of the other end.
        bool wrapped = false;
    };

    [[nodiscard]] GridT cell() const { return cell_; }
    [[nodiscard]] GridT previous() const { return previous_; }

    // `counts` are the grid's numbers of rows and items, as the layout last found them.

    [[nodiscard]] static bool may_rest_on(GridT cell, const grid_rows_t& rows, GridT counts);
    /// The target brought into the grid, or else the next cell to rest on: onward from the cursor first, then back.
    [[nodiscard]] std::optional<GridT> settle(GridT target, const grid_rows_t& rows, GridT counts) const;
    /// Where a move by `delta` cells ends: there or beyond if it can, else short of it, or, with `wrap`, coming from
    /// the other end. Without `wrap`, a cursor at the very end finds its own cell.
    [[nodiscard]] std::optional<step_t> search(axis_t axis, std::int32_t delta, bool wrap, const grid_rows_t& rows,
                                               GridT counts) const;
    void move_to(GridT cell);

    [[nodiscard]] const std::shared_ptr<CCursorAppearance>& appearance() const { return appearance_; }
    void set_appearance(std::shared_ptr<CCursorAppearance> appearance);
    void set_state(draw_state_t state);
    void restart();
    /// Nothing while it is scrolled out of view.
    void draw(const grid_layout_t& layout);

private:
    GridT cell_;
    GridT previous_{0, -1};
    std::shared_ptr<CCursorAppearance> appearance_;
};

} // namespace menu2
