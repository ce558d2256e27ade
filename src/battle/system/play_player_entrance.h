#pragma once

#include "battle/system/player_setup.h"

namespace velmora::battle {

/// The player's actor-creation command: the actor with its status, then the stage's player actor. The command joins
/// the stage's first container, as the floor's newcomers do during the set-up.
[[nodiscard]] Interface::node_ptr present_player_actor(system_t& system, unit::player_unit_t& player,
                                                       player_entrance_t mode);

/// Has the player set-up show the new player on the stage.
void connect_player_entrance();

} // namespace velmora::battle
