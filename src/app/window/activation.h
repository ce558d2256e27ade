#pragma once

namespace app {

/// The program has become the active one, or no longer is. Pauses or resumes the game, its sound and its input.
/// While the window is `closing`, leaving full screen changes nothing.
void on_activation(bool active, bool closing);

/// Takes up the input devices again in a moment, when the desktop has settled after a change of the window.
void reacquire_input_soon();

} // namespace app
