#pragma once

/// The floor's items, traps and placements, tied to the rules that ask for them: once at start-up.
namespace velmora::battle {

/// The placement rule of the search spirals; resolution's item placement, thrown items and consumed items, the
/// units that a use makes and removes; a fallen unit's drops with their landing, its DP and race groups; the pick-up
/// under a unit; a trap's own action.
void connect_floor_items();

} // namespace velmora::battle
