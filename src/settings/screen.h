#pragma once

#include "platform/math/geometry.h"

#include <cstdint>

namespace settings {

/// The screen that the game is laid out for.
inline constexpr math::extent_t logical_screen{1280, 720};

/// The size of the back buffer and all that follows from it.
struct screen_t {
    math::extent_t size;
    double aspect; ///< Of size; 16 / 9 when it has no height.
    /// Pixels for each logical pixel.
    double scale;
    /// The logical screen, scaled and centred. The game draws here, text boxes stay inside it, and the pointer
    /// counts as over the game in it.
    math::rect_t view;
    double view_aspect;
    /// Of scenario messages, frame menus and text boxes that bring no font.
    std::int32_t base_font_height;
};

[[nodiscard]] screen_t screen_of_size(math::extent_t size);

/// The current screen; the logical one until set_screen_size() is called.
[[nodiscard]] const screen_t& screen();
void set_screen_size(math::extent_t size);

/// The z of every vertex that the 2D drawing calls make. Whoever changes it for a while puts it back.
[[nodiscard]] float& depth_2d();

void reset_screen();

} // namespace settings
