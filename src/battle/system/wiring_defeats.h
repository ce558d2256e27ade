#pragma once

/// The defeat rules' questions about the floor and the fallen unit, answered by the battle that runs at start-up.
namespace velmora::battle {

/// The difficulty and the floor's number, stage and mode, the floor's units and living companions, the player's
/// centre cell, and the gold and items a fallen enemy carried.
void connect_defeat_rules();

} // namespace velmora::battle
