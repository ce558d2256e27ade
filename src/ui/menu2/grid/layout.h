#pragma once

#include "platform/math/geometry.h"
#include "ui/menu2/grid/cell.h"

#include <cstdint>
#include <limits>
#include <optional>

class D3DFont;

namespace menu2 {

class grid_rows_t;

/// In place of a position, a size or a header size: the menu finds it out, once, and keeps what it found.
inline constexpr float auto_value = std::numeric_limits<float>::min();
inline constexpr math::vec2_t all_automatic{auto_value, auto_value};

/// What an owner says of a menu's shape, in pixels of the screen.
struct grid_shape_t {
    math::vec2_t position = all_automatic;
    math::vec2_t size = all_automatic;
    /// The width of the header items and the height of the row titles.
    math::vec2_t header = all_automatic;
    /// Of a cell. With 0 the rows share the width, and an item is one line high.
    math::vec2_t pitch{};
    /// The rows and items that a page has. With 0, as many as fit.
    GridT page{};
    // Whether it scrolls by whole cells.
    bool snap_x = false;
    bool snap_y = true;

    friend bool operator==(const grid_shape_t&, const grid_shape_t&) = default;
};

/// 24 without a font.
[[nodiscard]] float line_height(const D3DFont* font);
[[nodiscard]] bool has_automatic(const grid_shape_t& shape);
/// The shape with its automatic values measured: as large as the texts need, and in the middle of the screen.
[[nodiscard]] grid_shape_t resolve_automatic(grid_shape_t shape, const grid_rows_t& rows, const D3DFont* font);

/// Where the cells of a grid menu lie, and how far it is scrolled. No query here depends on the number of items.
class grid_layout_t {
public:
    /// Works the sizes out anew. Whether anything has moved. The scroll may then need set_scroll() again.
    bool arrange(const grid_shape_t& shape, const grid_rows_t& rows, float line);

    [[nodiscard]] math::vec2_t position() const { return metrics_.position; }
    [[nodiscard]] math::vec2_t size() const { return metrics_.size; }
    /// The number of rows and of items.
    [[nodiscard]] GridT counts() const { return metrics_.counts; }
    [[nodiscard]] math::vec2_t pitch() const { return metrics_.pitch; }
    [[nodiscard]] math::vec2_t header() const { return metrics_.header; }
    /// The size of the body.
    [[nodiscard]] math::vec2_t view() const { return metrics_.view; }
    /// The size of all the cells, and no less than the view.
    [[nodiscard]] math::vec2_t content() const { return metrics_.content; }
    /// The part that scrolls: all but the header strips.
    [[nodiscard]] math::rectf_t body() const;
    [[nodiscard]] GridT page_size() const;

    [[nodiscard]] bool scrolls(axis_t axis) const { return along(content() - view(), axis) >= 1; }
    [[nodiscard]] math::vec2_t requested_scroll() const { return requested_; }
    /// What the request comes to in whole pixels or whole cells.
    [[nodiscard]] math::vec2_t applied_scroll() const;
    /// Limits it to the content. Whether the request has changed.
    bool set_scroll(math::vec2_t scroll);
    /// The request that brings a cell into view, and keeps it a share of the view away from the edges.
    [[nodiscard]] math::vec2_t scroll_to_show(GridT cell, float margin) const;

    /// The cell nearest to the body's top left corner.
    [[nodiscard]] GridT first_visible() const;
    /// Of any cell, in view or not.
    [[nodiscard]] math::rectf_t cell_rect(GridT cell) const;
    [[nodiscard]] math::rectf_t clamped_to_body(const math::rectf_t& rect) const;
    /// Whether the cell is one of those that are drawn, as far as one axis goes.
    [[nodiscard]] bool shows(GridT cell, axis_t axis) const;
    [[nodiscard]] std::optional<GridT> cell_at(math::vec2_t point) const;
    /// Where the pointer belongs while the cursor is on a cell: near its lower right corner, off the text.
    [[nodiscard]] math::point_t pointer_place(GridT cell) const;

private:
    struct metrics_t {
        math::vec2_t position;
        math::vec2_t size;
        GridT counts;
        math::vec2_t pitch{1, 1};
        math::vec2_t header;
        math::vec2_t view;
        math::vec2_t content;
        GridT page;
        /// What the applied scroll is a multiple of.
        math::vec2_t scroll_step{1, 1};

        friend bool operator==(const metrics_t&, const metrics_t&) = default;
    };

    metrics_t metrics_;
    math::vec2_t requested_;
};

} // namespace menu2
