#pragma once

#include "foundation/support/game_files.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <vector>

// Plain pictures for the message window and the back-log.
namespace test::message_art {

// A button is all of the colour of its state.
inline constexpr gfx::color_t enabled_color = 0xff4060a0;
inline constexpr gfx::color_t over_color = 0xff80c0ff;
inline constexpr gfx::color_t down_color = 0xffffc040;
inline constexpr gfx::color_t disabled_color = 0xff505050;
inline constexpr gfx::color_t face_color = 0xffe0a080;

struct frame_t {
    /// On a screen of 1280 x 720. A button is 40 x 20.
    math::point_t first_button{860, 696};
    math::point_t button_step{50, 0};
    std::vector<math::point_t> points{};
};

/// The sheet "message", "MsgBack.png" of 1000 x 200, and the face "mia" of 120 x 150.
void write_window(const game_files_t& files, const frame_t& frame = {});
/// The sheet "indicator": a square of 16 pixels around its position. It is in the enabled colour for "STANDARD", the
/// over colour for "AUTO", the down colour for "SKIP", and the disabled one for 0.1 s as those two begin and end.
void write_indicator(const game_files_t& files);
/// The sheet "voice": such a square in the down colour, left of its position.
void write_voice_icon(const game_files_t& files);

} // namespace test::message_art
