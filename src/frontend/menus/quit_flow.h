#pragma once

/// Asks whether the player wants to quit and, if so, has the main window close.
void RunPreQuit();
/// Asks whether the player wants to return to the title and, if so, runs the start script anew.
void RunPreRestart();

namespace frontend {

/// The question is on the screen already, or has been answered.
[[nodiscard]] bool quit_forbidden();

} // namespace frontend
