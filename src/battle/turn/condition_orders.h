#pragma once

#include "battle/turn/condition_presenter.h"

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::logic {
class unit_snapshot_t;
}

namespace velmora::battle::turn {

/// A change of a unit's conditions as toppable orders of a step's list, for changes outside an action. With the
/// action's partner the orders name both units.
void set_passive_orders2(order_list_t& orders, unit::unit_t& unit, const condition_list_t& before,
                         const condition_list_t& after, const excluded_set_t& excluded, const unit_ptr& partner,
                         std::uint8_t variant, std::int32_t mode);

/// The same change inside an action, as suborders of its performance. `default_timing` (-4 to 5) places lost-condition
/// lines that bring no timing of their own; -4 also plays the body change at the start.
void set_passive_orders(act::action_t& action, unit::unit_t& unit, const condition_list_t& before,
                        const condition_list_t& after, const excluded_set_t& excluded, std::uint8_t variant,
                        std::int32_t default_timing);

/// One target of an effect inside an action: its conditions were presented, and the change is shown as suborders.
void present_target_conditions(logic::unit_snapshot_t& target, act::action_t& action, const condition_list_t& before,
                               const condition_list_t& after, const excluded_set_t& excluded,
                               std::int32_t default_timing);

} // namespace velmora::battle::turn
