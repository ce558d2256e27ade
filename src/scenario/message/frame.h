#pragma once

#include "device/d3d/texture.h"
#include "device/sprite/sprite.h"
#include "platform/math/geometry.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scenario {

/// Where the parts of one slot lie.
struct slot_layout_t {
    /// The bottom left corner of the window.
    math::point_t origin;
    math::point_t indicator;
    // The x of these two counts from the origin's.
    math::point_t name;
    math::point_t text;
    /// The top left corner of the background picture, if the frame says.
    std::optional<math::point_t> background{};

    /// From the higher of name and text to the bottom of the back buffer.
    [[nodiscard]] math::rect_t text_area() const;
};

/// For the current screen. The points are those of the frame's sheet, in the order of the members from `indicator` on.
[[nodiscard]] slot_layout_t lay_out_slot(bool upper, std::span<const math::point_t> sheet_points = {});

// The message window draws its sprites itself, so none of them has the flag `visible`.

/// At the screen's scale. Null, and nothing in the log, when the game has no such sheet.
[[nodiscard]] std::unique_ptr<ISprite> make_optional_sprite(std::u16string_view sheet);
void place_sprite(ISprite& sprite, math::point_t at);
/// The opacity runs from 0 to 1.
void draw_sprite(ISprite& sprite, double opacity);
[[nodiscard]] std::uint8_t to_alpha(double opacity);
/// Sharp at the size that the pictures are made for.
[[nodiscard]] D3DTEXTUREFILTERTYPE screen_filter();

/// A slot's frame sprite and background picture, and the layout that follows from them.
class message_frame_t {
public:
    /// An empty name is the default file, and one that starts with '*' is none.
    message_frame_t(bool upper, std::u16string_view sheet, std::u16string_view background);

    [[nodiscard]] const slot_layout_t& layout() const { return layout_; }
    /// Null without a frame.
    [[nodiscard]] const ISprite* sprite() const { return sprite_.get(); }

    /// Tints the background with the player's window colour.
    void draw(double opacity) const;

private:
    void draw_background(gfx::color_t color) const;
    void draw_band(gfx::color_t color) const;

    std::unique_ptr<ISprite> sprite_;
    slot_layout_t layout_;
    bool wants_background_;
    texture_ptr background_;
};

} // namespace scenario
