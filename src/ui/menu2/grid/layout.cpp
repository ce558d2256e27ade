/*
 * Turns an owner's shape and the texts of the rows into pixel positions, and maps between cells,
 * rectangles and scroll. Automatic values have to be resolved before arrange(), which computes the
 * metrics that the queries read. The scroll is kept as requested, and rounded to its step only
 * when it is applied, so cells are placed by the applied value while changes build on the request.
 * After an arrange() that changed something, the request may lie outside the new content until
 * set_scroll() limits it again.
 */
#include "ui/menu2/grid/layout.h"

#include "device/text/font.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/menu2/grid/rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace menu2 {
namespace {

using math::vec2_t;

bool is_given(float length) {
    // auto_value is a tiny positive number, so the test against 0 alone would take it for a
    // length.
    return length > 0 && length != auto_value;
}

vec2_t top_left(const math::rectf_t& rect) {
    return {rect.left, rect.top};
}

vec2_t bottom_right(const math::rectf_t& rect) {
    return {rect.right, rect.bottom};
}

/// The lower limit wins when the two cross.
float limited(float value, float lowest, float highest) {
    // Crossed limits are allowed here, while std::clamp would be undefined for them.
    return std::max(lowest, std::min(value, highest));
}

float widest(const items_t& items, const D3DFont& font) {
    std::int32_t width = 0;
    for (const CMenu2Item& item : items) {
        width = std::max(width, text_width(font, item));
    }
    return static_cast<float>(width);
}

float widest_cell(const grid_rows_t& rows, const D3DFont& font) {
    float width = 0;
    for (const grid_rows_t::row_t& row : rows.rows()) {
        // The title is measured as an item without flags, so its own text mode has no influence.
        const auto title = static_cast<float>(text_width(font, CMenu2Item(0, row.title.text())));
        width = std::max({width, title, widest(row.items, font)});
    }
    return width;
}

float whole_pixels(float length) {
    // Rounds up, except for a fraction below about a tenth: 10.2 becomes 11, but 10.05 stays 10.
    return std::trunc(length + 0.9F);
}

float centred(std::int32_t room, float length) {
    return std::trunc((static_cast<float>(room) - length) * 0.5F + 0.5F);
}

} // namespace

float line_height(const D3DFont* font) {
    // The height may be negative, hence the absolute value. A height of 16 gives 19.2, rounded to
    // 19.
    return font ? std::trunc(static_cast<float>(std::abs(font->height())) * 1.2F + 0.5F) : 24;
}

bool has_automatic(const grid_shape_t& shape) {
    return std::ranges::any_of(std::array{shape.position, shape.size, shape.header},
                               [](vec2_t pair) { return pair.x == auto_value || pair.y == auto_value; });
}

grid_shape_t resolve_automatic(grid_shape_t shape, const grid_rows_t& rows, const D3DFont* font) {
    const float line = line_height(font);
    // The order matters: the size includes the header, and the centred position needs the size.
    if (shape.header.x == auto_value) {
        shape.header.x = font ? widest(rows.header_items(), *font) : 0;
    }
    if (shape.header.y == auto_value) {
        shape.header.y = rows.has_row_titles() ? line : 0;
    }
    if (shape.size.x == auto_value) {
        shape.size.x = whole_pixels((font ? widest_cell(rows, *font) : 0) + shape.header.x);
    }
    if (shape.size.y == auto_value) {
        // Ten items on lines of 24 under a title of 24 make 264. On a screen 600 high the position
        // then becomes 168.
        shape.size.y = whole_pixels(static_cast<float>(rows.column_count()) * line + shape.header.y);
    }
    const math::extent_t screen = settings::screen().size;
    if (shape.position.x == auto_value) {
        shape.position.x = centred(screen.width, shape.size.x);
    }
    if (shape.position.y == auto_value) {
        shape.position.y = centred(screen.height, shape.size.y);
    }
    return shape;
}

bool grid_layout_t::arrange(const grid_shape_t& shape, const grid_rows_t& rows, float line) {
    const GridT counts{rows.row_count(), rows.column_count()};
    const auto row_count = static_cast<float>(counts.row);
    const auto row_pitch = [&](float width, float shares) {
        // The lower limit of one pixel keeps a computed pitch from reaching 0, by which other
        // methods divide.
        return is_given(shape.pitch.x) ? shape.pitch.x : std::max(1.0F, width / shares);
    };

    vec2_t pitch;
    vec2_t header;
    if (is_given(shape.header.x)) {
        header.x = shape.header.x;
        pitch.x = row_pitch(shape.size.x - header.x, row_count);
    } else {
        // Header items of no given width take the room of one more row.
        const bool present = rows.has_header_text();
        // With a width of 400, three rows and header texts, the four shares are 100 each: the
        // header takes the first and the view keeps 300.
        pitch.x = row_pitch(shape.size.x, present ? row_count + 1 : row_count);
        header.x = present ? pitch.x : 0;
    }
    pitch.y = is_given(shape.pitch.y) ? shape.pitch.y : std::max(1.0F, line);
    header.y = is_given(shape.header.y) ? shape.header.y : rows.has_row_titles() ? pitch.y : 0;

    // A header larger than the menu leaves a view of 0, not a negative one.
    const vec2_t view{std::max(0.0F, shape.size.x - header.x), std::max(0.0F, shape.size.y - header.y)};
    const metrics_t metrics{
        .position = shape.position,
        .size = shape.size,
        .counts = counts,
        .pitch = pitch,
        .header = header,
        .view = view,
        .content = {std::max(row_count * pitch.x, view.x),
                    std::max(static_cast<float>(std::max(counts.column, 1)) * pitch.y, view.y)},
        .page = shape.page,
        .scroll_step = {shape.snap_x ? pitch.x : 1, shape.snap_y ? pitch.y : 1},
    };
    // Only the metrics are replaced; the requested scroll stays as it was.
    return std::exchange(metrics_, metrics) != metrics;
}

math::rectf_t grid_layout_t::body() const {
    return math::rectf_t{header().x, header().y, size().x, size().y}.moved(position());
}

GridT grid_layout_t::page_size() const {
    const auto cells = [this](axis_t axis) {
        const std::int32_t given = along(metrics_.page, axis);
        // At least one cell, even if the view is smaller than that.
        return given > 0 ? given : std::max(1, math::to_int(along(view(), axis) / along(pitch(), axis)));
    };
    return {cells(axis_t::horizontal), cells(axis_t::vertical)};
}

vec2_t grid_layout_t::applied_scroll() const {
    const vec2_t step = metrics_.scroll_step;
    // With a step of 24, a request of 30 applies as 24 and one of 40 as 48. Rounding can carry the
    // result past the range of set_scroll() by up to half a step.
    return {std::round(requested_.x / step.x) * step.x, std::round(requested_.y / step.y) * step.y};
}

bool grid_layout_t::set_scroll(vec2_t scroll) {
    for (const axis_t axis : both_axes) {
        // An excess of less than a pixel does not count as scrolling, and the request goes back to
        // 0.
        const float range = scrolls(axis) ? along(content() - view(), axis) : 0;
        scroll = with(scroll, axis, limited(along(scroll, axis), 0, range));
    }
    return std::exchange(requested_, scroll) != scroll;
}

vec2_t grid_layout_t::scroll_to_show(GridT cell, float margin) const {
    // A cell that only touches the edge does not scroll.
    constexpr float tolerance = 1;
    const math::rectf_t rect = cell_rect(cell);
    vec2_t scroll = requested_;
    for (const axis_t axis : both_axes) {
        // Half of the spare room is the most a margin can take; otherwise the margins of both
        // edges could demand opposite shifts. If the cell is larger than the view, the margin is
        // 0.
        const float room = limited(margin * along(view(), axis), 0, along(view() - pitch(), axis) / 2);
        const float before = along(top_left(body()) - top_left(rect), axis) + room;
        const float after = along(bottom_right(rect) - bottom_right(body()), axis) + room;
        // The near edge is tried first, so a cell too large for the view shows its beginning. With
        // a room of 24, a cell ending 10 pixels above the bottom edge scrolls by 14. The result is
        // not limited to the content; set_scroll() does that.
        const float shift = before > tolerance ? -before : after > tolerance ? after : 0;
        scroll = with(scroll, axis, along(scroll, axis) + shift);
    }
    return scroll;
}

GridT grid_layout_t::first_visible() const {
    const vec2_t scroll = applied_scroll();
    // The upper limit is the count and not the last index, so it is valid for an empty grid too,
    // and the result may be one past the last cell.
    return {std::clamp(math::to_int(scroll.x / pitch().x + 0.5F), 0, counts().row),
            std::clamp(math::to_int(scroll.y / pitch().y + 0.5F), 0, counts().column)};
}

math::rectf_t grid_layout_t::cell_rect(GridT cell) const {
    const vec2_t offset{static_cast<float>(cell.row) * pitch().x, static_cast<float>(cell.column) * pitch().y};
    // The scroll is subtracted before the position is added, so two large numbers cancel before
    // rounding can cost the small one its precision.
    return math::rectf_t{0, 0, pitch().x, pitch().y}.moved(position() + header() + (offset - applied_scroll()));
}

math::rectf_t grid_layout_t::clamped_to_body(const math::rectf_t& rect) const {
    const math::rectf_t area = body();
    // A rectangle wholly outside collapses onto the nearest edge with no width or height, which
    // pointer_place() uses to recognise it.
    return {limited(rect.left, area.left, area.right), limited(rect.top, area.top, area.bottom),
            limited(rect.right, area.left, area.right), limited(rect.bottom, area.top, area.bottom)};
}

bool grid_layout_t::shows(GridT cell, axis_t axis) const {
    const float last_pixel = along(position() + header() + view(), axis) - 1;
    // A cell cut off by the far edge still counts, but not one that would begin on the last pixel
    // or beyond.
    return along(cell, axis) >= along(first_visible(), axis) && along(top_left(cell_rect(cell)), axis) < last_pixel;
}

std::optional<GridT> grid_layout_t::cell_at(vec2_t point) const {
    if (!body().contains(point)) {
        return std::nullopt;
    }
    const GridT first = first_visible();
    // Counting from the first visible cell, whose rectangle already includes the scroll, avoids a
    // search through the items.
    const vec2_t offset = point - top_left(cell_rect(first));
    const GridT cell{first.row + math::to_int(offset.x / pitch().x), first.column + math::to_int(offset.y / pitch().y)};
    // A pitch too fine to count in gives a negative index.
    const bool inside = cell.row >= 0 && cell.row < counts().row && cell.column >= 0 && cell.column < counts().column;
    return inside ? std::optional{cell} : std::nullopt;
}

math::point_t grid_layout_t::pointer_place(GridT cell) const {
    constexpr float from_right = 6;
    constexpr float from_bottom = 3;
    const math::rectf_t area = body();
    math::rectf_t rect = clamped_to_body(cell_rect(cell));
    // The cell is out of view on this axis, so the place of a cell at the body's start stands in
    // for it.
    if (rect.width() <= 0) {
        rect.left = area.left;
        rect.right = std::min(area.left + pitch().x, area.right);
    }
    if (rect.height() <= 0) {
        rect.top = area.top;
        rect.bottom = std::min(area.top + pitch().y, area.bottom);
    }
    const vec2_t centre = rect.center();
    // A cell from (10, 50) to (110, 74) gives (104, 71). In a very small one the centre wins over
    // the distance from the corner, and the last limit keeps the pointer above the bottom edge.
    return {math::to_int(std::max(centre.x, rect.right - from_right)),
            math::to_int(std::min(rect.bottom - 1, std::max(rect.bottom - from_bottom, centre.y)))};
}

} // namespace menu2
