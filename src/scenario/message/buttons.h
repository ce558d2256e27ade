#pragma once

#include "platform/math/geometry.h"

#include <optional>

// The message window's row of buttons.
namespace scenario {

void RefreshButtonsEnabled();
/// Opens the back-log or closes it, if the reader may. True when it did.
bool OpenLogByKey();

// The frame's steps. There is no pointer while the main window is not the active one.
void SlideButtons(std::optional<math::point_t> pointer, double seconds);
/// Sets `handled` when the input was meant for a button, and clears `click` when it takes the new left click.
void ButtonInput(double seconds, bool& handled, bool& click);
/// Before a page is turned. True when it moved the pointer.
bool MoveCursorOffButtons();

} // namespace scenario
