#pragma once

/// The player's sight as the battle scene reads it: its range, the floor map's marker word, the enemies' reach of
/// sight, and what a unit joining in the middle of the floor changes of it. Connected once at start-up.
namespace velmora::battle {

void connect_sight();

} // namespace velmora::battle
