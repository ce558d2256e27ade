#pragma once

#include "battle/act/order.h"

namespace velmora::battle {

struct turn_record_t;

/// How a command moves the turn record. A command of the player counts one step; a list whose npc phase ran the
/// npcs' turn to its end (its closing `turnend_t` resets the run) counts one round. The floor run catches up while
/// the done counters lag behind these targets: a step without its round lets the npcs pass after it, and a caught-up
/// record starts the player's next turn.
void count_turn_orders(turn_record_t& turn, const act::order_list_t& orders, bool command);

/// The floor's turn number moves on at each start of the player's turn.
void count_player_turn(turn_record_t& turn);

} // namespace velmora::battle
