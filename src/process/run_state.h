#pragma once

#include <cstdint>

// How the program is running, for the scenes to read. The main window and the frame keep it. Main thread only.

struct run_state_t {
    /// Time stands still, and the main loop sleeps until there is input.
    bool paused = false;
    /// The window is in front, or the game may run behind others.
    bool active = true;
    /// The next frame is one step of 1/30 s, after which the game is paused.
    bool single_step = false;
    /// The window is closing for good. Scripts read this as system flag 7.
    bool quitting = false;
    bool window_destroyed = false;
    /// The player allows a game pad, and choosing one at start-up did not fail.
    bool pad_in_use = false;
};

/// What a scene asks of the coming frames. Each request is cleared as it is met.
struct frame_requests_t {
    /// So many frames ignore the time that has passed: for after a slow load.
    std::int32_t time_skips = 0;
    /// The frame ends after its update pass, and the screen keeps its picture.
    bool skip_draw = false;
    /// Another frame follows this one at once.
    bool present_again = false;
};

/// Both wrap round.
struct frame_counters_t {
    /// Rounds of the update pass. A process that runs another's update inside its own raises it meanwhile.
    std::uint32_t updates = 0;
    std::uint32_t draws = 0;
};

[[nodiscard]] run_state_t& run_state();
[[nodiscard]] frame_requests_t& frame_requests();
[[nodiscard]] frame_counters_t& frame_counters();

/// Ends the pause, unless a disguise runs.
void resume_game();

/// Puts the three records back to how the program starts.
void reset_run_state();
