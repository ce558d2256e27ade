#pragma once

#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::battle::turn {

/// The floor's map is shown whole from the start: a marker update then redraws it in full.
[[nodiscard]] bool floor_map_revealed();
/// Timed floor masks ended: a line naming the kinds that are no longer revealed, and a marker update that gives the
/// markers the marker value as their mode.
void floor_mask_orders(order_list_t& orders, const unit::unit_t& unit, std::int32_t old_mask, std::int32_t new_mask,
                       std::int32_t marker_value, const unit_ptr& partner);
/// Floor objects that vanished: each leaves the stage with a line. Empty entries are skipped.
void vanished_object_orders(order_list_t& orders, const unit::unit_t& unit,
                            const std::vector<std::shared_ptr<unit::lower_t>>& objects, const unit_ptr& partner);
/// Refreshes the condition marks on the unit's actor.
void actor_condition_order(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner);

} // namespace velmora::battle::turn
