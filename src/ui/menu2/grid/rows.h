#pragma once

#include "ui/menu2/grid/cell.h"
#include "ui/menu2/grid/item.h"

#include <cstdint>
#include <deque>

namespace menu2 {

/// Appending leaves the other items where they are.
using items_t = std::deque<CMenu2Item>;

/// The items of a grid menu: at least one row, each with a title, and the header items.
class grid_rows_t {
public:
    struct row_t {
        CMenu2Item title;
        items_t items;
    };

    [[nodiscard]] const std::deque<row_t>& rows() const { return rows_; }
    [[nodiscard]] const items_t& header_items() const { return header_items_; }
    [[nodiscard]] std::int32_t row_count() const { return static_cast<std::int32_t>(rows_.size()); }
    /// The items of the longest row, or the header items if those are more.
    [[nodiscard]] std::int32_t column_count() const;
    [[nodiscard]] bool has_row_titles() const;
    [[nodiscard]] bool has_header_text() const;
    /// The header items do not count.
    [[nodiscard]] bool has_items() const;

    // Null when there is no such thing.
    [[nodiscard]] const items_t* items_of(std::int32_t row) const;
    [[nodiscard]] const CMenu2Item* item(GridT cell) const;
    [[nodiscard]] CMenu2Item* item(GridT cell);
    [[nodiscard]] CMenu2Item* title(std::int32_t row);

    /// False for a cell without an item.
    [[nodiscard]] bool has_flag(GridT cell, std::uint32_t flag) const;

    /// At least 1. False when that would take the edit row away.
    bool set_row_count(std::uint32_t count);
    [[nodiscard]] std::int32_t edit_row() const { return edit_row_; }
    /// Ignores a row that there is not.
    void set_edit_row(std::int32_t row);
    [[nodiscard]] const items_t& edit_items() const { return *items_of(edit_row_); }
    [[nodiscard]] items_t& edit_items();

    /// Empties the rows and their titles, and keeps their number.
    void clear();
    /// The titles get it only when they show.
    void set_outline_color(gfx::color_t color);

private:
    std::deque<row_t> rows_{1};
    items_t header_items_;
    std::int32_t edit_row_ = 0;
};

} // namespace menu2
