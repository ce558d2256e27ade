#pragma once

#include "platform/math/geometry.h"

#include <optional>

// Menus bring the mouse pointer to their items. It glides there in steps of 1/60 s, until the player takes the mouse.
// Positions are pixels of the game's picture. Main thread only.

/// Starts a glide from wherever the pointer is, in place of any other. A negative x cancels.
void set_cursor_target(math::point_t target);
void cancel_cursor_auto_move();
/// Puts the pointer there at once, and ends a glide.
void jump_cursor_to(math::point_t position);

[[nodiscard]] std::optional<math::point_t> cursor_target();
/// Whether there is a target, and the player's settings let the pointer glide.
[[nodiscard]] bool cursor_auto_moving();

/// The frame's step.
void AutoMoveCursor(double seconds);
/// Also forgets the time that was left over, for a new run of the game in the same process.
void reset_cursor_auto_move();
