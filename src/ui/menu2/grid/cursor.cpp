/*
 * Works out where the cursor may rest by walking along one line of cells and passing over those
 * with the skip flag. Rows lie side by side on the horizontal axis and a row's items run down the
 * vertical one, so a sideways step changes the row. The searches leave the cursor as it is: a cell
 * they return takes effect only through move_to(), which also hands it to the appearance. Without
 * an appearance the cursor still moves, but nothing is drawn.
 */
#include "ui/menu2/grid/cursor.h"

#include "ui/menu2/grid/layout.h"
#include "ui/menu2/grid/rows.h"

#include <algorithm>
#include <utility>

namespace menu2 {
namespace {

/// Of a grid with so many rows and items. An empty menu still has the cell (0, 0).
GridT last_cell(GridT counts) {
    // Counts of 5 and 0 give (4, 0), so no index is negative and the clamps in settle() have
    // limits in the right order.
    return {std::max(counts.row, 1) - 1, std::max(counts.column, 1) - 1};
}

/// The cells in line with one cell.
struct line_t {
    const grid_rows_t& rows;
    GridT last;
    GridT through;
    axis_t axis;

    /// The first cell to rest on, from one index up to and including another. None when `step` leads away from that.
    [[nodiscard]] std::optional<GridT> first_free(std::int64_t from, std::int64_t to, int step) const {
        // Multiplying by the step lets one test serve both directions, with `to` included. A start
        // already beyond `to` ends the loop before any cell is looked up.
        for (std::int64_t index = from; (to - index) * step >= 0; index += step) {
            const GridT cell = with(through, axis, static_cast<std::int32_t>(index));
            if (!rows.has_flag(cell, item_flags::skip)) {
                return cell;
            }
        }
        return std::nullopt;
    }

    /// The index at which a walk in this direction ends.
    [[nodiscard]] std::int64_t end(int step) const { return step > 0 ? along(last, axis) : 0; }
};

} // namespace

bool grid_cursor_t::may_rest_on(GridT cell, const grid_rows_t& rows, GridT counts) {
    const GridT last = last_cell(counts);
    return cell.row >= 0 && cell.row <= last.row && cell.column >= 0 && cell.column <= last.column &&
           !rows.has_flag(cell, item_flags::skip);
}

std::optional<GridT> grid_cursor_t::settle(GridT target, const grid_rows_t& rows, GridT counts) const {
    const GridT last = last_cell(counts);
    const GridT inside{std::clamp(target.row, 0, last.row), std::clamp(target.column, 0, last.column)};
    // The search runs sideways only if the target differs from the cursor in its row alone.
    // Otherwise it stays within the target's row.
    const bool sideways = target.column == cell_.column && target.row != cell_.row;
    const line_t line{rows, last, inside, sideways ? axis_t::horizontal : axis_t::vertical};
    const int step = along(target, line.axis) < along(cell_, line.axis) ? -1 : 1;
    const std::int32_t start = along(inside, line.axis);
    const auto onward = line.first_free(start, line.end(step), step);
    // Both walks begin at the same cell and together cover the line, so the result is empty only
    // if the whole line is to be skipped.
    return onward ? onward : line.first_free(start, line.end(-step), -step);
}

std::optional<grid_cursor_t::step_t> grid_cursor_t::search(axis_t axis, std::int32_t delta, bool wrap,
                                                           const grid_rows_t& rows, GridT counts) const {
    const line_t line{rows, last_cell(counts), cell_, axis};
    const int step = delta < 0 ? -1 : 1;
    const std::int64_t here = along(cell_, axis);
    // In 64 bits the sum cannot overflow. With `wrap` it may pass the end: among 5 items, index 4
    // and a delta of 1 aim at 5, the first search finds nothing, and the next one starts from 0.
    const std::int64_t aim = wrap ? here + delta : std::clamp(here + delta, line.end(-1), line.end(1));
    if (const auto cell = line.first_free(aim, line.end(step), step)) {
        return step_t{*cell};
    }
    // A wrapped walk takes the first free cell from the far end, whatever is left of `delta`, and
    // stops one short of the cursor. Without `wrap` the walk returns from the aim towards the
    // cursor.
    const auto cell = wrap ? line.first_free(line.end(-step), here - step, step) //
                           : line.first_free(aim, here + step, -step);
    return cell ? std::optional{step_t{*cell, wrap}} : std::nullopt;
}

void grid_cursor_t::move_to(GridT cell) {
    previous_ = std::exchange(cell_, cell);
    // Setting the same appearance again gives it the new cell, and restarts it only if that cell
    // differs.
    set_appearance(appearance_);
}

void grid_cursor_t::set_appearance(std::shared_ptr<CCursorAppearance> appearance) {
    appearance_ = std::move(appearance);
    const math::point_t cell{cell_.row, cell_.column};
    if (appearance_ && std::exchange(appearance_->cell, cell) != cell) {
        appearance_->Restart();
    }
}

void grid_cursor_t::set_state(draw_state_t state) {
    if (appearance_) {
        appearance_->state = state;
        appearance_->freeze = state != draw_state_t::active;
        appearance_->Restart();
    }
}

void grid_cursor_t::restart() {
    if (appearance_) {
        appearance_->Restart();
    }
}

void grid_cursor_t::draw(const grid_layout_t& layout) {
    if (!appearance_ || !layout.shows(cell_, axis_t::vertical) || !layout.shows(cell_, axis_t::horizontal)) {
        return;
    }
    const math::rectf_t rect = layout.cell_rect(cell_);
    math::vec2_t position{rect.left, rect.top};
    math::vec2_t size = layout.pitch();
    if (appearance_->full_width) {
        // Measured from the first visible row, so the bar stays in place when the cursor moves
        // sideways.
        position.x = layout.cell_rect(layout.first_visible()).left;
        size.x = layout.body().right - 1 - position.x;
    }
    if (appearance_->size() != size) {
        appearance_->SetSize(size);
    }
    appearance_->Show({.position = position});
}

} // namespace menu2
