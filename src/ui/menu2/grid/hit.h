#pragma once

#include "ui/menu2/grid/cell.h"
#include "ui/menu2/look/button.h"

namespace menu2 {

/// What lies under a point of a grid menu.
struct hit_t {
    enum class part_t { nothing, cell, thumb, before_thumb, after_thumb, arrow, outside };

    part_t part = part_t::nothing;
    // Each of these means something only for its own kind of part.
    GridT cell = no_cell;
    axis_t bar = axis_t::vertical;
    arrow_t arrow = arrow_t::up;

    [[nodiscard]] bool on_cell() const { return part == part_t::cell; }
    /// On a scroll bar or an arrow.
    [[nodiscard]] bool on_chrome() const { return part != part_t::nothing && part != part_t::outside && !on_cell(); }

    friend bool operator==(const hit_t&, const hit_t&) = default;
};

} // namespace menu2
