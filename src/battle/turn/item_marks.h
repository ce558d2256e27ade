#pragma once

#include "battle/act/action.h"
#include "battle/logic/action.h"
#include "data/game_id.h"

#include <cstdint>

namespace velmora::battle::turn {

/// Every record of the party's item list with this id (and a non-zero id) becomes known.
void mark_listed_id(std::int32_t id);
/// Marks the list, then the dungeon's record of the id; true when the dungeon learnt it now. False for id 0.
bool mark_item_known(std::int32_t id);

/// After a use made item ids known: every floor item of those ids that is not known yet becomes known and shows its
/// new name in a footer of the action, and the enemies are offered what they carry.
void emplace_footer_forward(main_t& run, act::action_t& action, const logic::footer_ids_t& ids);

} // namespace velmora::battle::turn
