#pragma once

/// How a restored floor comes back onto the stage: its units and the objects lying on it, each with its actor.
namespace velmora::battle {

class system_t;
struct restored_floor_t;

/// Puts every unit of the restored battle back on the stage in number order, the player with the camera on its cell
/// and as the stage's player, the pursuer that the player's passive brings, and then every floor object in list
/// order. Everything joins in the stage's first container.
void present_restored_floor(system_t& system, const restored_floor_t& restored);

} // namespace velmora::battle
