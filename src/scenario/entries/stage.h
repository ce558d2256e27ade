#pragma once

#include "platform/graphics/color.h"

#include <string_view>

// The frame's work on the scene's pictures, and their resets.
namespace scenario {

/// Runs every entry's program, and advances the layered-2D models.
void UpdateScene(double seconds);
/// Draws the background, the entries, the effects and the curtain. The background is the lowest other scene on the
/// process stack or, without one, a colour; drawing then stays within the logical screen times `scale`.
void RenderScene(float scale = 1);

void set_background_color(gfx::color_t color);

/// For when the real-time flag is set: the next update counts its time from now.
void start_realtime_clock();

/// The capture of this name is taken anew at this interval, for as long as it is in the scene.
void start_periodic_capture(std::u16string_view name, double period);
/// Takes it if it is due. Call it after RenderScene().
void refresh_periodic_capture();

/// Removes every entry and the models' reactions, and resets the models' clock.
void clear_entries();
/// For a new scene: that, and a black background, no records waiting to be handed over and no periodic capture.
void reset_entries();

} // namespace scenario
