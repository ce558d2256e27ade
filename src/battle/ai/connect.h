#pragma once

namespace velmora::battle::ai {

/// Gives the units the controllers' saved forms and the player's first controller.
void connect_battle_rules();

} // namespace velmora::battle::ai
