#pragma once

namespace velmora::battle::ai {

/// Gives the units the controllers' saved forms, the player's first controller and what its equipment adds, a new
/// enemy its carried item, and a hidden enemy its disguise.
void connect_battle_rules();
/// Gives skill resolution the multi-roll of a use and the warping of a companion in warp mode.
void connect_use_rules();

} // namespace velmora::battle::ai
