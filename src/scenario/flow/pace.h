#pragma once

#include <cstdint>
#include <string_view>

// The commands that make a script wait, and the rule for when it goes on. None of them blocks: the script is to
// return to the host afterwards.
namespace scenario {

/// Shows the queued lines and waits for the reader or, with seconds above 0, for that long after the text is complete.
void end_page(std::int32_t page_id, double seconds, bool mark_read);

enum class entry_wait_t { no_entry = 0, idle = 1, running = 2 };

/// Hides the message window. With a name it only tells about that entry's program; without one it waits.
entry_wait_t wait_command(std::u16string_view entry_name, double seconds, bool clear_snapshot);
/// Hides the message window, and waits until a time of ElapsedSeconds().
void start_strict_wait(double deadline, bool skippable);
/// Negative seconds are the default. There is a curtain only where the picture leaves bars.
void start_curtain(bool closing, double seconds);

/// Ends the wait of a complete page, as the reader's click does.
void turn_page();
/// The same without a fade, for a fast-forward. It does nothing unless a page is waiting.
void pass_page();
void stop_voices_if_player_wants();

/// The frame's step: runs the waits down, and tells whether the script may take its next step.
[[nodiscard]] bool script_may_resume(double seconds);

} // namespace scenario
