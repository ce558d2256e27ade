#pragma once

#include "store/save/save_image.h"

// Both run the script without showing or sounding it, and end with the music and the looping sounds of normal play.
// A script that ends, fails or goes round without a page stops the run, with a line in the log.
namespace scenario {

/// Runs the label that has just started up to the saved page, taking the saved choices. False without a script host.
bool replay_after_load(const velmora::data::save_point_t& point);

/// Runs on to the next choice, if may_skip_to_next_stop().
void skip_to_next_stop();

/// Makes the current page the last of a replay.
void abort_replay();

} // namespace scenario
