#pragma once

#include "platform/graphics/image.h"

// Plain pictures for the menus' frames, scroll bars, arrows and balloons.
namespace test::menu_art {

/// The thickness of the frame's border, and how far inside its outer edge the background begins.
inline constexpr int border = 8;
inline constexpr int inset = 3;

inline constexpr gfx::color_t background_color = 0xc0102050;
/// The line of the border, which takes the fifth to the seventh pixel from the inside.
inline constexpr gfx::color_t line_color = 0xffe0d0a0;
inline constexpr gfx::color_t thumb_color = 0xff80c0ff;
inline constexpr gfx::color_t arrow_color = 0xffffe040;

/// "frame0" to "frame5". The first four are 16 x 16, the scroll picture is 32 x 32 and the side arrows are 32 x 16.
[[nodiscard]] gfx::image_t frame(int number);
/// 64 x 64, light with a dark line.
[[nodiscard]] gfx::image_t balloon();
/// Coloured stripes under a fine chequer, on which a blur is easy to see.
[[nodiscard]] gfx::image_t scenery(math::extent_t size);

} // namespace test::menu_art
