/*
 * Places, hit-tests and draws what surrounds a grid: its frame, two scroll bars and four arrows.
 * arrange() takes the finished layout and decides what is visible and where it sits; hit_test(),
 * draw() and frame_rect() then work from those stored places, so it has to run again whenever the
 * layout changes. Bars are settled before arrows, because the arrows make room for them. Offsets
 * come from the main frame metrics and grow with the scale.
 */
#include "ui/menu2/grid/chrome.h"

#include "device/d3d/guards.h"
#include "platform/math/convert.h"
#include "ui/main_frame.h"
#include "ui/menu2/grid/layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace menu2 {
namespace {

using math::vec2_t;
using bar_part_t = CScrollBarAppearance::part_t;

constexpr std::array all_arrows{arrow_t::up, arrow_t::left, arrow_t::down, arrow_t::right};

vec2_t size_of(const math::rectf_t& rect) {
    return {rect.width(), rect.height()};
}

vec2_t scaled(math::point_t offset, float scale) {
    return vec2_t{static_cast<float>(offset.x), static_cast<float>(offset.y)} * scale;
}

// Whole pixels keep bars and arrows sharp when draw() uses the point filter.
vec2_t rounded(vec2_t point) {
    return {std::round(point.x), std::round(point.y)};
}

std::shared_ptr<CScrollBarAppearance> standard_bar(orientation_t orientation) {
    return std::make_shared<CStandardScrollBarAppearance>(orientation, 0.0F, vec2_t{-2, 0},
                                                          math::rectf_t{0.25F, 0.25F, 0.25F, 0.25F});
}

/// Only for an axis that scrolls.
scroll_model_t scroll_model(const grid_layout_t& layout, axis_t axis) {
    constexpr std::int32_t range = 1000;
    const float view = along(layout.view(), axis);
    const float content = along(layout.content(), axis);
    // Turns the scroll into thousandths of the way. With content of 500, a view of 200 and a
    // scroll of 150, it is 150 * 1000 / 300 = 500, and the visible fraction is 0.4. Equal content
    // and view would divide by zero.
    const std::int32_t position = math::to_int(along(layout.applied_scroll(), axis) * range / (content - view));
    return {.minimum = 0,
            .maximum = range,
            .position = std::clamp(position, 0, range),
            .visible_fraction = std::clamp(view / content, 0.0F, 1.0F)};
}

} // namespace

// Sets standard looks. A null frame or appearance is allowed later on: arrange() then leaves that
// part invisible.
grid_chrome_t::grid_chrome_t() : frame(std::make_shared<CStandardFrameAppearance>()) {
    bar(axis_t::vertical).appearance = standard_bar(orientation_t::vertical);
    bar(axis_t::horizontal).appearance = standard_bar(orientation_t::horizontal);
    for (const arrow_t direction : all_arrows) {
        arrow(direction).appearance = std::make_shared<CStandardButtonAppearance>(direction);
    }
}

std::optional<math::rectf_t> grid_chrome_t::frame_rect() const {
    if (!frame_visible_) {
        return std::nullopt;
    }
    return frame->GetOuterRect(frame_place_);
}

void grid_chrome_t::arrange(const grid_layout_t& layout, const grid_options_t& options, bool has_items,
                            bool in_front_group) {
    frame_visible_ = options.show_frame && frame;
    frame_place_.position = layout.position();
    if (frame_visible_ && frame->size() != layout.size()) {
        frame->SetSize(layout.size());
    }

    const bool has_height = layout.view().y > 0 && has_items;
    // A grid with several rows can scroll sideways even when it has no items.
    const bool has_width = layout.view().x > 0 && (has_height || layout.counts().row > 1);
    for (const axis_t axis : both_axes) {
        const bool vertical = axis == axis_t::vertical;
        const bool scrolls = (vertical ? has_height : has_width) && layout.scrolls(axis);
        // Must be set before arrange_bar(), since thickness() gives 0 for a bar that is not
        // visible.
        bar(axis).visible = scrolls && options.show_scroll_bars && bar(axis).appearance;
        if (bar(axis).visible) {
            arrange_bar(axis, layout, vertical ? options.vertical_bar_on_left : options.horizontal_bar_on_top);
        }
        show_arrows(axis, layout, scrolls && options.show_arrows && in_front_group,
                    vertical ? options.wrap_items : options.wrap_rows);
    }
    // Waits for both axes, because the arrows' places depend on the thickness of both bars.
    place_arrows(layout);
}

float grid_chrome_t::thickness(axis_t axis) const {
    const bar_t& part = bar(axis);
    return part.visible ? along(size_of(part.appearance->GetRect(bar_part_t::track, {.scale = scale()})), across(axis))
                        : 0;
}

void grid_chrome_t::arrange_bar(axis_t axis, const grid_layout_t& layout, bool mirrored) {
    bar_t& part = bar(axis);
    const float thick = thickness(axis);
    part.appearance->SetModel(scroll_model(layout, axis));
    // The track length is given without the scale: a view of 300, a thickness of 20 and a scale of
    // 2 make 140. A scale of 0 gives no track instead of a division by zero.
    part.appearance->SetTrackLength(scale() > 0 ? std::trunc((along(layout.view(), axis) - thick) / scale()) : 0);

    // The offset's x always lies across the bar, and its y along it.
    const vec2_t offset = scaled(mainframe_data().thumb_offset, scale());
    const float gap = thick + offset.x;
    // The bar sits outside the grid. With a width of 200 and a gap of 18, a vertical bar is placed
    // at 218, or at -18 when mirrored.
    const float side = mirrored ? -gap : along(layout.size(), across(axis)) + gap;
    // The track is one thickness shorter than the view, so starting half a thickness in centres
    // it.
    const float start = along(layout.header(), axis) + offset.y + std::trunc(thick / 2);
    const vec2_t inside = with(with(vec2_t{}, axis, start), across(axis), side + 0.5F);
    part.place = {.position = rounded(layout.position() + inside + part.offset), .scale = scale()};
}

void grid_chrome_t::show_arrows(axis_t axis, const grid_layout_t& layout, bool wanted, bool wraps) {
    // Less than one pixel left to scroll counts as the end, so rounding leaves no stray arrow.
    const bool more_before = along(layout.applied_scroll(), axis) >= 1;
    const bool more_after = along(layout.content() - layout.view() - layout.applied_scroll(), axis) >= 1;
    // With wrapping, both arrows show even at an end, but only if there is something to scroll.
    const bool both = wraps && (more_before || more_after);
    button_t& back = arrow(axis == axis_t::vertical ? arrow_t::up : arrow_t::left);
    button_t& onward = arrow(axis == axis_t::vertical ? arrow_t::down : arrow_t::right);
    back.visible = wanted && (more_before || both) && back.appearance;
    onward.visible = wanted && (more_after || both) && onward.appearance;
}

void grid_chrome_t::place_arrows(const grid_layout_t& layout) {
    struct seat_t {
        arrow_t arrow;
        vec2_t on_edge;
        vec2_t outward;
        math::point_t offset;
    };

    const mainframe_t& metrics = mainframe_data();
    const vec2_t size = layout.size();
    const vec2_t middle{std::trunc(size.x / 2), std::trunc(size.y / 2)};
    const vec2_t bars{thickness(axis_t::vertical) / 2, thickness(axis_t::horizontal) / 2};
    for (const seat_t& seat :
         {seat_t{arrow_t::up, {middle.x, 0}, {0, -1}, metrics.up_arrow_offset},
          seat_t{arrow_t::down, {middle.x, size.y + bars.y}, {0, 1}, metrics.down_arrow_offset},
          seat_t{arrow_t::left, {bars.x, middle.y}, {-1, 0}, metrics.left_arrow_offset},
          seat_t{arrow_t::right, {size.x + bars.x, middle.y}, {1, 0}, metrics.right_arrow_offset}}) {
        button_t& part = arrow(seat.arrow);
        if (part.visible) {
            const vec2_t half = size_of(part.appearance->GetRect({.scale = scale()})) / 2;
            // Moves the arrow outward by half its own size, so that it touches the edge from
            // outside. For the down arrow, a height of 100, a bar 16 thick and an arrow 20 high
            // give 100 + 8 + 10 = 118, before the offsets.
            const vec2_t inside =
                seat.on_edge + vec2_t{seat.outward.x * half.x, seat.outward.y * half.y} + scaled(seat.offset, scale());
            part.place = {.position = rounded(layout.position() + inside + part.offset), .scale = scale()};
        }
    }
}

hit_t grid_chrome_t::hit_test(vec2_t point) const {
    for (const arrow_t direction : all_arrows) {
        const button_t& part = arrow(direction);
        // Visibility is tested first, because a hidden part keeps the place it had when last
        // shown.
        if (part.visible && part.appearance->HitTest(point, part.place)) {
            return {.part = hit_t::part_t::arrow, .arrow = direction};
        }
    }
    for (const axis_t axis : both_axes) {
        const bar_t& part = bar(axis);
        // The thumb is asked before the track on either side of it, so it wins where they meet.
        // Arrows, tested above, win over both bars.
        for (const auto& [asked, answer] : {std::pair{bar_part_t::thumb, hit_t::part_t::thumb},
                                            std::pair{bar_part_t::after_thumb, hit_t::part_t::after_thumb},
                                            std::pair{bar_part_t::before_thumb, hit_t::part_t::before_thumb}}) {
            if (part.visible && part.appearance->HitTest(asked, point, part.place)) {
                return {.part = answer, .bar = axis};
            }
        }
    }
    return {};
}

void grid_chrome_t::draw(bool mask_pass) {
    // In the mask pass, only what is at least half opaque hides the menus behind.
    constexpr std::uint32_t covering_alpha = 0x80;
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_ALPHAREF, covering_alpha);
    if (frame_visible_) {
        // Assigned on every draw, because the frame object would otherwise carry the setting of
        // one pass into the next.
        frame->suppress_backdrop = mask_pass;
        frame->Show(frame_place_);
    }

    // At scale 1 texels match pixels, so the point filter keeps them exact; other scales need
    // smoothing.
    const velmora::graphic::sampler_filter_guard_t filter(scale() == 1 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
    const auto show = [](const auto& part) {
        if (part.visible) {
            part.appearance->Show(part.place);
        }
    };
    // Bars come after the frame and arrows last, so that arrows lie on top, in line with
    // hit_test() asking them first.
    std::ranges::for_each(bars_, show);
    for (const arrow_t direction : {arrow_t::left, arrow_t::right, arrow_t::up, arrow_t::down}) {
        show(arrow(direction));
    }
}

} // namespace menu2
