#pragma once

#include <functional>

/// Ctrl+C in the terminal and the system's request to end (as at a logout) ask the game to close, rather than end it.
namespace os {

/// From now on the two signals call `request`, on a thread of its own. A second signal before the next call of this
/// ends the process as usual, as a player who presses Ctrl+C again means. An empty function gives the signals back
/// to the system.
void on_close_signals(std::function<void()> request);

} // namespace os
