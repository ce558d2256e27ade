#pragma once

/// The only code that draws the screen.
namespace D3DApplication {

enum class frame_kind_t {
    /// Shows the game as it is: no time passes, and input is not polled.
    redraw,
    advance,
};

/// One frame: time, input, animation, the update pass, drawing, and the picture into the window.
///
/// A dialog that a scene opens in its update may call this again, to show a change. That frame only draws.
void Present(frame_kind_t kind);
/// One frame, and a second one when a scene has asked for that.
void Redraw(frame_kind_t kind = frame_kind_t::redraw);

/// While set, frames and the work between them draw nothing, into the window or into textures, unless a save is to
/// take the frame's picture: for a run that nobody watches, as a test's. All else goes on as ever, so that play and
/// saves are the same; what was left undrawn is stale, and reading it is counted (gfx::device_t::set_undrawn).
void leave_out_pictures(bool left_out);

/// Forgets the time of the last frame, the frame rate and the overlay.
void reset_frame();

} // namespace D3DApplication
