#pragma once

#include "battle/system/player_setup.h"

namespace velmora::battle {

/// The floor's opening for a player set on it: the cockpit's player panel with the player's level (one less while a
/// level-up is pending, which then plays on the stage), and the player's opening figures.
void introduce_player(system_t& system, unit::player_unit_t& player);

/// Connects the floor's opening for the player to the stage and the cockpit. Once at start-up.
void connect_opening_links();

} // namespace velmora::battle
