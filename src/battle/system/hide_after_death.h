#pragma once

#include "battle/act/order.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::unit {
class unit_t;
}

/// What a fallen companion leaves behind it: the replacement it asks for, the order that takes its body off the
/// floor, and the darkness that its passive 131 lifts.
namespace velmora::battle {

/// `reason` travels with the order to the stage; `partner` is the unit the darkness order pairs with, if any.
void kill_and_hide(act::order_list_t& orders, unit::unit_t& unit, const std::shared_ptr<unit::unit_t>& partner,
                   std::int32_t reason);

/// The turn code's and the npc phase's hide-after-death orders.
void connect_hide_after_death();

} // namespace velmora::battle
