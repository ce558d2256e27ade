#pragma once

#include <string>

namespace app {

// A diagnostic text in the corner of the game's picture: frame rate, display mode and pointer position.

void toggle_frame_overlay();
[[nodiscard]] std::u16string frame_overlay_text(double frames_per_second);
/// Draws nothing while the overlay is off.
void DrawFrameOverlay(double frames_per_second);
/// Switches it off and lets go of its font.
void reset_frame_overlay();

} // namespace app
