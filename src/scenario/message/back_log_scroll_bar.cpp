/*
 * Draws the bar and turns the pointer into a pressed part or a dragged view. The position is not
 * stored here: the thumb is worked out from the view's top entry, and a drag writes back through
 * ScrollTo(). Without a picture part_at() finds nothing and draw() does nothing, which also keeps
 * the divisions by last_top() from meeting a zero.
 */
#include "scenario/message/back_log_scroll_bar.h"

#include "foundation/files/file_kinds.h"
#include "settings/screen.h"

#include <algorithm>

namespace scenario {
namespace {

/// A thumb that is dragged further to the side than this springs back.
constexpr std::int32_t drag_reach = 426;

} // namespace

back_log_scroll_bar_t::back_log_scroll_bar_t(back_log_view_t& view) : view_(view) {
    if (view.last_top() > 0) {
        picture_ = D3D_LoadTexture(CreateFileName(FILE_KIND::image, u"frame4")).object;
    }
    if (picture_) {
        piece_ = {picture_->source_size().width / 2, picture_->source_size().height / 2};
    }
}

math::rect_t back_log_scroll_bar_t::piece_at(std::int32_t y) const {
    return math::rect_t::at({settings::screen().view.right - piece_.width, y}, piece_);
}

// Empty at the oldest entry, as the lower arrow is at the newest. part_at() and draw() take an
// empty area for a missing arrow.
math::rect_t back_log_scroll_bar_t::up_arrow() const {
    return view_.top() > 0 ? piece_at(settings::screen().view.top) : math::rect_t{};
}

math::rect_t back_log_scroll_bar_t::down_arrow() const {
    return view_.top() < view_.last_top() ? piece_at(settings::screen().view.bottom - piece_.height) : math::rect_t{};
}

std::int32_t back_log_scroll_bar_t::track_top() const {
    return settings::screen().view.top + piece_.height;
}

std::int32_t back_log_scroll_bar_t::track_length() const {
    // The way that the thumb's top can travel, which is the height less both arrows and the thumb:
    // 720 with pieces of 40 leaves 600. At least 1, because drag_to() divides by it.
    return std::max(settings::screen().view.bottom - track_top() - 2 * piece_.height, 1);
}

math::rect_t back_log_scroll_bar_t::thumb() const {
    // Entry 5 of a last top of 20 on a track of 600 gives 150. The product is taken in 64 bits so
    // that a long log does not overflow it. During a drag the thumb stays with the pointer instead
    // of snapping to entries.
    const auto travel = static_cast<std::int32_t>(std::int64_t{view_.top()} * track_length() / view_.last_top());
    return piece_at(drag_ ? drag_->thumb_y : track_top() + travel);
}

back_log_scroll_bar_t::part_t back_log_scroll_bar_t::part_at(math::point_t point) const {
    if (!picture_) {
        return part_t::none;
    }
    if (up_arrow().contains(point) || down_arrow().contains(point)) {
        return up_arrow().contains(point) ? part_t::up_arrow : part_t::down_arrow;
    }
    const math::rect_t body = thumb();
    const std::int32_t cap = piece_.height / 2;
    if (!math::rect_t{body.left, track_top(), body.right, track_top() + track_length() + piece_.height}.contains(
            point)) {
        return part_t::none;
    }
    // The thumb reaches half a piece beyond its body at both ends, where draw() puts the caps. A
    // body from 190 to 230 with pieces of 40 is caught from 170 up to, but not including, 250.
    return point.y < body.top - cap      ? part_t::track_above
           : point.y < body.bottom + cap ? part_t::thumb
                                         : part_t::track_below;
}

back_log_scroll_bar_t::part_t back_log_scroll_bar_t::follow_pointer(std::optional<math::point_t> pointer, bool pressed,
                                                                    bool held) {
    if (!pointer || !held) {
        drag_.reset();
        return pressed_ = part_t::none;
    }
    // Once begun, a drag lasts until the button is let go or the pointer is gone, wherever the
    // pointer moves.
    if (drag_) {
        drag_to(*pointer);
        return part_t::thumb;
    }
    const part_t part = part_at(*pointer);
    if (pressed && part == part_t::thumb) {
        drag_ = drag_t{thumb().top, pointer->y, thumb().top};
    }
    // Leaving the part clears it, so coming back needs a new press. Paging by the track therefore
    // stops when the thumb arrives under the pointer.
    return pressed_ = pressed || part == pressed_ ? part : part_t::none;
}

void back_log_scroll_bar_t::drag_to(math::point_t pointer) {
    const math::rect_t body = thumb();
    const bool near = pointer.x >= body.left - drag_reach && pointer.x < body.right + drag_reach;
    // Too far to the side the offset is zero, which puts the thumb and the view back to where the
    // drag began.
    const std::int32_t offset = near ? pointer.y - drag_->anchor_y : 0;
    drag_->thumb_y = std::clamp(drag_->start_y + offset, track_top(), track_top() + track_length());
    view_.ScrollTo(
        math::to_int(static_cast<double>(drag_->thumb_y - track_top()) * view_.last_top() / track_length() + 0.5));
}

void back_log_scroll_bar_t::draw(gfx::color_t color) const {
    if (!picture_) {
        return;
    }
    const auto draw_piece = [&](const math::rect_t& area, math::point_t source) {
        if (!area.empty()) {
            picture_->DrawRect(area, math::rect_t::at(source, area.size()), color);
        }
    };
    const auto [width, height] = piece_;
    const math::rect_t body = thumb();
    const std::int32_t cap = height / 2;
    // The first quarter of the picture holds the two caps, one above the other, each half a piece
    // high.
    draw_piece({body.left, body.top - cap, body.right, body.top}, {0, 0});
    draw_piece(body, {width, 0});
    draw_piece({body.left, body.bottom, body.right, body.bottom + cap}, {0, cap});
    draw_piece(up_arrow(), {width, height});
    draw_piece(down_arrow(), {0, height});
}

} // namespace scenario
