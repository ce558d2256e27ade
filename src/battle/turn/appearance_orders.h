#pragma once

#include "battle/turn/turn_battle.h"

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::turn {

/// Shows an npc whose appearance is pending, or lets it appear unseen, and releases what waited for it. Action orders
/// already in the list take the npc as present.
void emplace_show_t(unit::npc_unit_t& unit, order_list_t& orders, bool visible, const unit::unit_t* viewer);
/// The same inside an action.
void emplace_show_so(unit::npc_unit_t& unit, act::action_t& action, bool visible);

} // namespace velmora::battle::turn
