#pragma once

#include "battle/act/order.h"
#include "battle/ai/defeat_rules.h"
#include "data/tables/level.h"

#include <cstdint>
#include <memory>

/// A defeat outside a use, at a turn start or by a rule of the floor, shown as orders of the step's list: the gains,
/// the level changes, the dropped items, passive 125's conditions and the lifted darkness.
namespace velmora::battle::ai {

/// A level change as orders: the change on the HUD, its lines about the unit, and the learning flash of every unit
/// that learned something. With a holder the orders run beside its chain; nothing for no change.
void emit_levelup_orders(act::order_list_t& orders, const unit::unit_t& unit, const unit::unit_t& defeated,
                         const info::level_result_t& change, const std::shared_ptr<unit::unit_t>& holder,
                         std::int32_t old_level, bool first);

/// The callbacks of a defeat outside a use: its gains become orders of the list, beside the holder's chain when one
/// is given.
[[nodiscard]] defeat_callbacks_t defeat_order_callbacks(act::order_list_t& orders, const unit::unit_t& defeated,
                                                        const std::shared_ptr<unit::unit_t>& holder);

/// The general defeat handling shown as orders of the step's list.
void kill_unit_growth(act::order_list_t& orders, unit::unit_t* killer, unit::unit_t& defeated, std::int32_t kind,
                      const std::shared_ptr<unit::unit_t>& holder);

/// Takes a unit's actor off the stage in half a second: beside the holder's chain when one is given, else once the
/// unit's own actor has shown what came before.
void remove_unit_actor(act::order_list_t& orders, const std::shared_ptr<unit::unit_t>& holder,
                       const unit::unit_t& unit);

} // namespace velmora::battle::ai
