#pragma once

// Skip and auto mode, and when the reader may use them.
namespace scenario {

/// Skip mode does not start on an unread page, unless the player's settings allow that. Neither mode starts while a
/// frame menu waits, and each ends the other.
void toggle_skip();
void toggle_auto();

/// The page waits for the reader again.
void end_auto_mode();
void end_skip_mode();
/// Ends skip mode for a choice or a curtain, unless the player wants it to go on through those.
void interrupt_skip_mode();

/// The story is the top scene, and no system-level menu is over it.
[[nodiscard]] bool scene_in_front();
// For the message window's buttons and the main window's menu. A mode that is on may always be switched off.
[[nodiscard]] bool may_toggle_skip();
[[nodiscard]] bool may_toggle_auto();
[[nodiscard]] bool may_open_back_log();
[[nodiscard]] bool may_skip_to_next_stop();

} // namespace scenario
