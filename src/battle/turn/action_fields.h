#pragma once

#include "battle/act/action.h"
#include "battle/system/registry.h"

namespace velmora::battle::unit {
class player_unit_t;
}

/// What an action takes from the battle when it is made: the display serial, where the player stood, whether the
/// stage keeps still for a player who asks for it, and the living units of a skill that involves every unit.
namespace velmora::battle::turn {

/// The player and its area; 0 and the "no cell" corners without a player.
[[nodiscard]] act::player_at_t player_place(const unit::player_unit_t* player);

/// Fills the battle's fields of a new action. Without a battle the action starts without a player and lists no units.
void fill_action_fields(act::action_t& action, system_t* system, const unit::player_unit_t* player,
                        unit_registry_t* registry);

/// Makes every new action take its fields from the battle of its user, and a use that made item ids known refresh
/// the footers of the floor items of those ids.
void connect_action_presentation();

} // namespace velmora::battle::turn
