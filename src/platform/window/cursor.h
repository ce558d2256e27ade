#pragma once

#include "platform/window/main_window.h"

/// The cursor that the desktop draws over the game's picture. Menus and dialogs always have the arrow. A new main
/// window starts with the arrow and no colour cursor.
namespace window {

enum class cursor_t { none, arrow, colour };

/// Whether the arrow shows while the colour cursor does not.
void show_arrow_cursor(bool shown);

/// False when the picture is malformed or the desktop refuses it; the cursor then stays as it was.
bool set_colour_cursor(image_view_t image, math::point_t hot_spot);
void show_colour_cursor(bool shown);

/// What the user sees now.
[[nodiscard]] cursor_t shown_cursor();

} // namespace window
