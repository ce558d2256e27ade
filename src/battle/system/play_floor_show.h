#pragma once

/// How a restored floor comes back onto the stage: its units and the objects lying on it, each with its actor.
namespace velmora::battle {

class system_t;
struct restored_floor_t;

/// Puts every unit of the restored battle back on the stage in number order, the player with the camera on its cell
/// and as the stage's player and a stealthy npc hiding as it did, the carried units riding on their carriers again,
/// the pursuer that the player's passive brings, and then every floor object in list order; time that stood still
/// stands still again. Everything joins in the stage's first container; the cockpit's refresh follows in the stage's
/// driver.
void present_restored_floor(system_t& system, const restored_floor_t& restored);

} // namespace velmora::battle
