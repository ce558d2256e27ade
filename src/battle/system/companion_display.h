#pragma once

#include "battle/act/order.h"

namespace velmora::battle::unit {
class valet_unit_t;
}

namespace velmora::battle {

class system_t;

/// A companion's shown hit points: the actor's footer, then its panel entry.
void valet_show_hp(system_t& system, const unit::valet_unit_t& valet);

/// Raises the companion to the highest level that the game allows (a debug command's work); a change raises the best
/// experience of its kind and shows the new level, and a raised maximum has the companion find its skills again.
void valet_sync_level(system_t& system, unit::valet_unit_t& valet);

/// Moves every order of the list to the end of the destination, and leaves the list empty.
void append_orders(act::order_list_t& orders, act::order_list_t& destination);

} // namespace velmora::battle
