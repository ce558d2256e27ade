#pragma once

#include "ui/menu2/grid/hit.h"
#include "ui/menu2/grid/options.h"
#include "ui/menu2/look/button.h"
#include "ui/menu2/look/frame.h"
#include "ui/menu2/look/scroll_bar.h"

#include <array>
#include <memory>
#include <optional>

namespace menu2 {

class grid_layout_t;

/// What surrounds the cells of a grid menu: the frame, two scroll bars and four arrows. An owner may replace any
/// appearance, or take it away.
class grid_chrome_t {
public:
    template <class Appearance>
    struct part_t {
        std::shared_ptr<Appearance> appearance;
        /// The owner's, added to where it would be.
        math::vec2_t offset{};
        // As of the last arrange().
        bool visible = false;
        draw_param_t place{};
    };

    using bar_t = part_t<CScrollBarAppearance>;
    using button_t = part_t<CButtonAppearance>;

    /// With the standard appearances.
    grid_chrome_t();

    [[nodiscard]] bar_t& bar(axis_t axis) { return bars_[static_cast<std::size_t>(axis)]; }
    [[nodiscard]] const bar_t& bar(axis_t axis) const { return bars_[static_cast<std::size_t>(axis)]; }
    [[nodiscard]] button_t& arrow(arrow_t arrow) { return arrows_[static_cast<std::size_t>(arrow)]; }
    [[nodiscard]] const button_t& arrow(arrow_t arrow) const { return arrows_[static_cast<std::size_t>(arrow)]; }
    /// The frame's, which bars and arrows follow.
    [[nodiscard]] float scale() const { return frame ? frame->scale() : 1; }

    /// Decides what shows, and where. An appearance rebuilds itself only if this changes one of its values.
    void arrange(const grid_layout_t& layout, const grid_options_t& options, bool has_items, bool in_front_group);
    [[nodiscard]] hit_t hit_test(math::vec2_t point) const;
    void draw(bool mask_pass);
    /// Where the frame is drawn on the screen, its border included, as of the last arrange(); none while it is hidden.
    [[nodiscard]] std::optional<math::rectf_t> frame_rect() const;

    std::shared_ptr<CFrameAppearance> frame;

private:
    /// Across the bar, in pixels; 0 while it is hidden.
    [[nodiscard]] float thickness(axis_t axis) const;
    void arrange_bar(axis_t axis, const grid_layout_t& layout, bool mirrored);
    void show_arrows(axis_t axis, const grid_layout_t& layout, bool wanted, bool wraps);
    void place_arrows(const grid_layout_t& layout);

    bool frame_visible_ = false;
    draw_param_t frame_place_;
    std::array<bar_t, 2> bars_;
    std::array<button_t, 4> arrows_;
};

} // namespace menu2
