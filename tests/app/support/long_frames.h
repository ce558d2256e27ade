#pragma once

#include "drive/drive.h"

namespace test {

/// The longest frame that the game allows. What plays out in the game's own time (a page typed out, a screen fading
/// in, a floor's title, the moves of a turn) comes in a quarter of the frames that it takes at the drive's own rate.
inline constexpr double long_frame = 1.0 / 15;

/// Runs so many frames of that length.
inline void long_frames(drive_t& game, int count) {
    for (; count > 0; --count) {
        game.clock().advance(long_frame - drive_t::frame_seconds);
        game.frames();
    }
}

} // namespace test
