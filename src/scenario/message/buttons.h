#pragma once

#include "platform/math/geometry.h"
#include "scenario/message/button_strip.h"

#include <optional>

// What the message window's buttons do, and how the reader works them.
namespace scenario {

/// A page is fully on show, and the back-log is closed.
[[nodiscard]] bool ButtonsReady();
[[nodiscard]] bool ButtonEnabled(button_t button);
/// Brings the pictures up to date with that, and with skip and auto mode.
void RefreshButtonsEnabled();

/// Backward, LOG and MENU close what they have opened. False, with the sound of refusal, when nothing happens.
bool ButtonAction(button_t button, bool forward = true);
/// Opens the back-log or closes it, if the reader may. True when it did.
bool OpenLogByKey();

// The frame's steps. There is no pointer while the main window is not the active one.
void SlideButtons(std::optional<math::point_t> pointer, double seconds);
/// Sets `handled` when the input was meant for a button, and clears `click` when it takes the new left click.
void ButtonInput(double seconds, bool& handled, bool& click);
/// Before a page is turned. True when it moved the pointer.
bool MoveCursorOffButtons();

/// For a new scene: nothing is held, and a strip that hides itself is out.
void reset_buttons();

} // namespace scenario
