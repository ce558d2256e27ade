#pragma once

namespace scenario {

/// Writes where the game stands to the log: the save point, the flags, the scenes and labels, the page and the choice.
void dump_scene_state();

} // namespace scenario
