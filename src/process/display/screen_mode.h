#pragma once

#include <optional>

// The main window's two shapes, and the switch between them.

enum class screen_mode_t { windowed = 0, full_screen = 1 };

/// Whether the main window has its frame and menu bar.
[[nodiscard]] bool is_framed();
[[nodiscard]] bool IsFullScreenOnPrimary();

/// Gives the window the shape, and shows it. It is framed only when the present parameters are windowed too.
void ApplyWindowMode(screen_mode_t mode);
/// Moves the framed window to its stored place, inside the nearest monitor.
void PlaceWindowedWindow();
/// Gives the framed window room for the screen size.
void FitFramedWindow();

/// Changes the window's shape and resets the device. False when nothing happened, or the reset failed.
bool SwitchDisplayMode(screen_mode_t mode);
bool ToggleDisplayMode();

/// The mode that a failed switch wants the next frame to go back to. The frame clears it.
[[nodiscard]] std::optional<screen_mode_t>& screen_mode_request();

/// Stores the place of the window while it is framed and on view, once start-up has allowed that.
void SaveWindowRect();
void allow_saving_window_rect();
[[nodiscard]] bool window_rect_may_be_saved();

void reset_screen_mode();
