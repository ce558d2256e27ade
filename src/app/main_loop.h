#pragma once

#include <cstdint>

namespace app {

/// Sleeps until there is a message, and handles it. False when the main loop is to end.
bool handle_next_message();

/// Runs frames whenever no message waits, until the main window is gone. While the game is paused it sleeps, and
/// runs a frame only after a key or mouse button has changed.
void run_main_loop();

/// Whether a key that goes down now makes one of the main window's Alt shortcuts, which the game is not to see.
[[nodiscard]] bool taken_by_shortcut(std::uint32_t key);

/// One frame, with the text work buffers of two frames ago taken back first.
void run_frame();
/// Takes back the text work buffers that are old enough, as before a frame.
void refresh_work_buffers();

} // namespace app
