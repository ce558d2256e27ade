#pragma once

#include <string_view>

namespace window {

/// Receives the text of an X error that was passed over. Any thread may call it, from inside Xlib.
using x_error_reporter_t = void (*)(std::u16string_view text);

/// The X server reports an error long after the request that caused it, and often only because a window has gone in
/// the meantime: such an error must not end the game, as Xlib's own handler would. The video start passes every X
/// error over; each is given to this reporter, or to the debugger output while none is set.
void report_x_errors_to(x_error_reporter_t reporter);

/// For the video start, once the desktop is an X server. Handlers that the video library sets for a moment put this
/// one back.
void pass_over_x_errors();

} // namespace window
