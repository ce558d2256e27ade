#pragma once

/// The units', the steps' and the attack's questions about the party and the floor, answered by the battle scene
/// at start-up.
namespace velmora::battle {

/// The party chain that moves together, whether a living member follows a unit, every unit of the battle for a
/// refresh of the whole floor, the growth values of a trap at the floor's level, and a stepping unit's room,
/// conditions, placement and the turn counter.
void connect_party_and_floor_values();

} // namespace velmora::battle
