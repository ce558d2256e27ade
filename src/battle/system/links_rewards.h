#pragma once

/// The rewards, the save points, the game-state door and the floor views tied to the parts of the battle that answer
/// them: the set-up's offset floors, the scenario's opened kotodama, the "save" word's override and the script's
/// "no saving", the companion placement after a swap, and the difficulty's rules for the player's side.
namespace velmora::battle {

/// Once at start-up.
void connect_reward_links();

} // namespace velmora::battle
