/*
 * Holds the items of a grid menu and looks them up by cell. Cell lookups go through items_of,
 * which decides what rows exist, so a bad row or column gives null. The edit row is the header or
 * an existing row; set_row_count and set_edit_row keep it so, and edit_items relies on it without
 * a check.
 */
#include "ui/menu2/grid/rows.h"

#include <algorithm>
#include <utility>

namespace menu2 {

std::int32_t grid_rows_t::column_count() const {
    std::size_t count = header_items_.size();
    for (const row_t& row : rows_) {
        count = std::max(count, row.items.size());
    }
    return static_cast<std::int32_t>(count);
}

bool grid_rows_t::has_row_titles() const {
    return std::ranges::any_of(rows_, [](const row_t& row) { return !row.title.text().empty(); });
}

bool grid_rows_t::has_header_text() const {
    return std::ranges::any_of(header_items_, [](const CMenu2Item& item) { return !item.text().empty(); });
}

bool grid_rows_t::has_items() const {
    return std::ranges::any_of(rows_, [](const row_t& row) { return !row.items.empty(); });
}

const items_t* grid_rows_t::items_of(std::int32_t row) const {
    if (row == GridT::header) {
        return &header_items_;
    }
    return row >= 0 && row < row_count() ? &rows_[row].items : nullptr;
}

const CMenu2Item* grid_rows_t::item(GridT cell) const {
    const items_t* items = items_of(cell.row);
    return items && cell.column >= 0 && cell.column < std::ssize(*items) ? &(*items)[cell.column] : nullptr;
}

CMenu2Item* grid_rows_t::item(GridT cell) {
    // The cast is sound because this overload runs on a non-const object, whose items are not
    // const either.
    return const_cast<CMenu2Item*>(std::as_const(*this).item(cell));
}

CMenu2Item* grid_rows_t::title(std::int32_t row) {
    return row >= 0 && row < row_count() ? &rows_[row].title : nullptr;
}

bool grid_rows_t::has_flag(GridT cell, std::uint32_t flag) const {
    const CMenu2Item* found = item(cell);
    return found && found->has(flag);
}

bool grid_rows_t::set_row_count(std::uint32_t count) {
    count = std::max(count, 1U);
    // With edit row 2, a count of 2 is refused and 3 is accepted. A plain comparison would turn a
    // negative edit row into a huge unsigned number and refuse the count.
    if (std::cmp_greater_equal(edit_row_, count)) {
        return false;
    }
    rows_.resize(count);
    return true;
}

void grid_rows_t::set_edit_row(std::int32_t row) {
    if (items_of(row)) {
        edit_row_ = row;
    }
}

items_t& grid_rows_t::edit_items() {
    return edit_row_ == GridT::header ? header_items_ : rows_[edit_row_].items;
}

void grid_rows_t::clear() {
    header_items_.clear();
    for (row_t& row : rows_) {
        // The row itself stays, so the edit row remains valid.
        row = {};
    }
}

void grid_rows_t::set_outline_color(gfx::color_t color) {
    const auto set_all = [color](items_t& items) {
        for (CMenu2Item& item : items) {
            item.SetOutlineColor(color);
        }
    };
    set_all(header_items_);
    // One title with text is enough for the titles of all rows to get the colour.
    const bool titles_show = has_row_titles();
    for (row_t& row : rows_) {
        set_all(row.items);
        if (titles_show) {
            row.title.SetOutlineColor(color);
        }
    }
}

} // namespace menu2
