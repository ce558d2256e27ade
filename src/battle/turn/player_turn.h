#pragma once

#include "battle/turn/turn_battle.h"

namespace velmora::battle::unit {
class player_unit_t;
}

namespace velmora::battle::turn {

/// The orders that show what happens to the player when a new player turn begins, before the player acts: every
/// controller forgets its last turn, the conditions and the floor's timed states run down, the floor and passives act
/// on the hit points, the satiety clock ticks, and regeneration or drain applies. Empty when there is nothing to show.
[[nodiscard]] order_list_t begin_player_turn(turn_battle_t& battle);

/// The player unit's turn start into the list.
void process_turn(turn_battle_t& battle, unit::player_unit_t& unit, order_list_t& orders, unit_ptr& partner);

} // namespace velmora::battle::turn
