#pragma once

#include <cstdint>

// The mouse cursor. By the chosen set and the settings it is the desktop's arrow, a picture that the desktop moves
// (the hardware cursor), or a texture that the frame draws. Main thread only.

// A shape is a column of the set's picture, 0 to 15.
inline constexpr std::int32_t cursor_shape_none = 0;
inline constexpr std::int32_t cursor_shape_pointer = 1;
/// Over something that can be chosen.
inline constexpr std::int32_t cursor_shape_hover = 2;
/// No shape: has the one that was asked for applied again, at once.
inline constexpr std::int32_t cursor_shape_refresh = 4;

/// The next frame shows the shape. One that no set can have counts as the pointer.
void SetCursorShape(std::int32_t shape);
/// The shape last asked for.
[[nodiscard]] std::int32_t cursor_shape();

/// Advances the animation and brings the cursor up to date. False when that was not possible now.
bool UpdateCursor(double seconds);
/// Draws the cursor, when that is the frame's to do.
void DrawSoftwareCursor();

[[nodiscard]] bool UseHardwareCursor();
/// Whether the hardware cursor is wanted. It shows only when there is a picture to show.
void ShowHardwareCursor(bool show, bool force);
/// For the main window: the mouse has moved over the game's picture, or over the menu bar.
void on_pointer_over_picture();
void on_pointer_over_frame();

/// Lets go of the pictures and hides the cursor.
void ReleaseCursors();
