#pragma once

/// The timed parts of the motion table by their event kind.
namespace velmora::battle::act {

/// Gives the motion table a maker for every event kind that has a part. Called once at start-up, before the table is
/// first read.
void connect_motion_parts();

} // namespace velmora::battle::act
