#pragma once

#include "device/d3d/texture.h"
#include "device/text/font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// A speech balloon in screen space: a frame stretched around some text, with a tail that points at an anchor.
/// Every living box is drawn once a frame, by its owner or else by text_layout_draw_all(). Main thread only.
///
/// The frame picture is a grid of 4 x 4 cells: nine for the frame, and in the fourth column two for the tail.
class text_layout {
public:
    enum flag_t : std::uint32_t {
        /// Set by every draw, and cleared when a frame starts.
        drawn = 0x1,
        /// Left out of text_layout_draw_all().
        owner_draws = 0x4,
        no_frame = 0x100,
        /// Not pushed into the visible area.
        may_leave_screen = 0x10000,
        tail_on_top = 0x1000000,
        tail_at_bottom = 0x2000000,
        /// On the anchor, rather than above or below it.
        centred = 0x4000000,
        /// A slash in the text is no line break.
        keep_slashes = 0x8000000,
    };

    enum class phase_t {
        /// True refuses the box.
        created = 0,
        /// True says that the callback has drawn the box.
        before_draw = 1,
        /// The only phase with a point: where the text starts.
        after_draw = 2,
        released = 3,
    };

    using callback_t = std::function<bool(text_layout& box, phase_t phase, std::optional<math::point_t> text_start)>;

    /// Use the two create functions below.
    text_layout();
    text_layout(const text_layout&) = delete;
    text_layout& operator=(const text_layout&) = delete;
    ~text_layout();

    /// A quarter of the frame picture each way.
    [[nodiscard]] math::extent_t cell_size() const;

    texture_ptr frame;
    /// Drawn left of the text.
    texture_ptr icon;
    font_ptr font;
    /// Below 0, the title, body and icon are hidden.
    double text_visibility = 0;
    bool no_tail = false;
    std::uint32_t flags = 0;
    math::point_t anchor;
    math::rect_t rect;
    std::int32_t line_height = 0;
    /// Even an empty one takes a line. Whoever sets it or the icon makes room in `rect`.
    std::optional<std::u16string> title;
    /// Its lines end in LF.
    std::u16string body;
    gfx::color_t frame_color = 0xffffffff;
    callback_t callback;

private:
    friend void text_layout_draw(text_layout& box);

    std::uint64_t ticket_;
};

using text_layout_ptr = std::unique_ptr<text_layout>;

/// A box that fits the text, placed at the anchor. Without a description it takes the bold interface font.
/// Null when the frame picture cannot be loaded.
[[nodiscard]] text_layout_ptr text_layout_create(std::int32_t x, std::int32_t y, std::u16string_view text,
                                                 const font::description_t* description = nullptr,
                                                 std::uint32_t flags = 0);
/// A box with room for something that its owner draws. Null also when the callback refuses it.
[[nodiscard]] text_layout_ptr text_layout_create_empty(std::int32_t x, std::int32_t y, math::extent_t content,
                                                       text_layout::callback_t callback = {}, std::uint32_t flags = 0);

inline void text_layout_release(text_layout_ptr& box) {
    box.reset();
}

/// Moves a rectangle that starts at (0, 0) to its place beside the anchor.
void text_layout_place(text_layout& box);
/// It leaves alpha blending on, and sampler 0 clamped and unfiltered.
void text_layout_draw(text_layout& box);

/// The frame's two passes: the first before anything is drawn, the second after the scenes.
void text_layout_begin_frame();
void text_layout_draw_all();
