#pragma once

#include "device/d3d/texture.h"
#include "scenario/message/back_log_view.h"

#include <cstdint>
#include <optional>

namespace scenario {

/// The arrows and the thumb at the right edge of the back-log. There are none while all entries fit the rows.
class back_log_scroll_bar_t {
public:
    enum class part_t { none, up_arrow, down_arrow, track_above, thumb, track_below };

    explicit back_log_scroll_bar_t(back_log_view_t& view);

    [[nodiscard]] part_t part_at(math::point_t point) const;
    /// The frame's step for the left button: drags the thumb, and the view with it. Gives the part that was pressed,
    /// for as long as the pointer stays on it.
    part_t follow_pointer(std::optional<math::point_t> pointer, bool pressed, bool held);

    void draw(gfx::color_t color) const;

private:
    struct drag_t {
        /// Of the thumb and the pointer, when it began.
        std::int32_t start_y;
        std::int32_t anchor_y;
        std::int32_t thumb_y;
    };

    [[nodiscard]] math::rect_t piece_at(std::int32_t y) const;
    [[nodiscard]] math::rect_t up_arrow() const;
    [[nodiscard]] math::rect_t down_arrow() const;
    [[nodiscard]] math::rect_t thumb() const;
    [[nodiscard]] std::int32_t track_top() const;
    [[nodiscard]] std::int32_t track_length() const;
    void drag_to(math::point_t pointer);

    back_log_view_t& view_;
    /// Null when there is no bar.
    texture_ptr picture_;
    /// A quarter of the picture.
    math::extent_t piece_;
    part_t pressed_ = part_t::none;
    std::optional<drag_t> drag_;
};

} // namespace scenario
