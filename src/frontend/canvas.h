#pragma once

#include "device/d3d/texture.h"
#include "device/text/font.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <string_view>

// Drawing on the logical screen, inside a menu2::DrawStateScope.
namespace frontend {

namespace palette {
inline constexpr gfx::color_t white = 0xffffffff;
inline constexpr gfx::color_t black = 0xff000000;
inline constexpr gfx::color_t soft_text = 0xffc4cad6;
inline constexpr gfx::color_t disabled = 0xff808080;
inline constexpr gfx::color_t accent = 0xffffd479;
inline constexpr gfx::color_t panel = 0xff161b2a;
inline constexpr gfx::color_t edge = 0xff7482a6;
} // namespace palette

/// In whole pixels.
[[nodiscard]] math::rectf_t on_screen(const math::rectf_t& logical);
[[nodiscard]] float on_screen(float logical_length);
[[nodiscard]] math::rectf_t inset(const math::rectf_t& area, float by);

/// Loaded at full size. Null, and logged, when it is missing; null too for an empty name.
[[nodiscard]] texture_ptr load_picture(std::u16string_view name);

// These take pixels of the screen.
void fill(const math::rectf_t& area, gfx::color_t color);
void fill_screen(gfx::color_t color);
/// Inside the area, one logical pixel wide.
void outline(const math::rectf_t& area, gfx::color_t color);
void draw_picture(const D3DTexture& picture, const math::rectf_t& area, gfx::color_t color = palette::white);
/// What stands in for a frame in a game without frame pictures.
void draw_plate(const math::rectf_t& area, gfx::color_t color = palette::panel);

/// The menus' typeface at one height.
class pen_t {
public:
    explicit pen_t(float logical_height);

    /// One line, squeezed if it is too wide for the area. The mode is of menu2::text_mode.
    void write(const math::rectf_t& area, std::u16string_view text, gfx::color_t color, std::uint32_t mode = 0,
               gfx::color_t outline = 0) const;
    /// In logical pixels.
    [[nodiscard]] float width_of(std::u16string_view text) const;
    [[nodiscard]] const font_ptr& font() const { return font_; }

private:
    font_ptr font_;
};

} // namespace frontend
