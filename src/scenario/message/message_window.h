#pragma once

#include <cstdint>
#include <optional>

// The message window as a whole.
namespace scenario {

/// The frame's step: builds the current slot's frame and the indicator, where they are missing.
void prepare_message_window();
/// Draws the back-log, both slots, the buttons and the indicator, and hands a page that is shown to the back-log.
void draw_message_window();

/// The y that a menu of choices stays above. It builds the frame if need be; nothing when there is none.
[[nodiscard]] std::optional<std::int32_t> message_window_top_limit();

/// For when another scene takes over: the lower slot is the current one, and the slots, the buttons, the indicator and
/// the font cache let go of all that they have made.
void release_message_window();
/// For a new scene: that, an empty back-log, no timed text, the default text settings, and the buttons' slide.
void reset_message_window();

} // namespace scenario
