#pragma once

namespace app {

/// Makes the main window with its menu, hidden. A failure is logged.
[[nodiscard]] bool CreateMainWindow();
/// From now on the window is repainted by a frame.
void allow_repainting();
/// Destroys it unless the player has, and forgets its state.
void DestroyMainWindow();

} // namespace app
