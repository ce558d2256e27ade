#pragma once

#include "battle/act/action.h"
#include "data/game_id.h"

#include <cstdint>

namespace velmora::battle::turn {

/// Every record of the party's item list with this id (and a non-zero id) becomes known.
void mark_listed_id(std::int32_t id);
/// Marks the list, then the dungeon's record of the id; true when the dungeon learnt it now. False for id 0.
bool mark_item_known(std::int32_t id);

} // namespace velmora::battle::turn
