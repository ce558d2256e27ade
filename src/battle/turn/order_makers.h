#pragma once

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "data/game_id.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class object_t;
} // namespace velmora::battle::unit

/// The single toppable orders that growth, defeats, the turn steps and the npc phase append to a step's list.
///
/// The pair-or-single rule: with the action's partner the order is about both units ([unit, partner], no single
/// target) and runs beside the chain; without one it targets the unit and waits for its actor.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;

/// Fills the toppable base by the pair-or-single rule.
void pair_or_single(act::toppable_t& order, gameid::UNIT_ID unit, const unit::object_t* partner);

/// A log line about the unit, with the current display serial.
[[nodiscard]] std::shared_ptr<act::log_t> emplace_log_order(const unit::object_t& unit, const unit::object_t* partner,
                                                            std::u16string text);
/// A line about nobody, waiting for nothing.
[[nodiscard]] std::shared_ptr<act::log_t> make_log_order_plain(std::u16string text);
/// A line about the unit that waits for nothing.
[[nodiscard]] std::shared_ptr<act::log_t> make_log_order_for(const unit::object_t& unit, std::u16string text);
/// A line without a target that waits like any order.
[[nodiscard]] std::shared_ptr<act::log_t> make_log_order(std::u16string text);

[[nodiscard]] std::shared_ptr<act::change_valet_turn_t> emplace_change_valet_turn_order(const unit::object_t& unit,
                                                                                        const unit::object_t* partner,
                                                                                        std::int32_t a, std::int32_t b,
                                                                                        std::int32_t c);
[[nodiscard]] std::shared_ptr<act::footer_t> emplace_footer_order(const unit::object_t& unit,
                                                                  const unit::object_t* partner, gameid::UNIT_ID shown,
                                                                  std::u16string text);

[[nodiscard]] std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order(const unit::object_t& unit,
                                                                               gameid::UNIT_ID removed, double fade);
[[nodiscard]] std::shared_ptr<act::del_unit_actor_t> make_del_unit_actor_order_untargeted(gameid::UNIT_ID removed);
/// Keeps the reference until the unit's actor has shown what came before; an empty one still makes its entry.
[[nodiscard]] std::shared_ptr<act::discard_t> make_discard_order(const unit::object_t& unit,
                                                                 std::shared_ptr<const void> reference);
/// A discard about an object that runs beside everything.
[[nodiscard]] std::shared_ptr<act::discard_t> make_free_discard_order(gameid::UNIT_ID about,
                                                                      std::shared_ptr<const void> reference);
/// A unit's condition icons and the auras to clear.
[[nodiscard]] std::shared_ptr<act::actor_condition_t> make_actor_condition_order(const unit::object_t& unit,
                                                                                 gameid::UNIT_ID id,
                                                                                 std::vector<std::int32_t>&& icons,
                                                                                 std::vector<std::int32_t>&& auras);
/// The order of a scope that opens (free) or closes (waiting) on the unit's room or passage.
[[nodiscard]] std::shared_ptr<act::scope_t> make_scope_order(const unit::object_t& unit, std::int32_t range,
                                                             const std::shared_ptr<const void>& token, bool on);
void emplace_scope_order(order_list_t& orders, const unit::object_t& unit, std::int32_t range,
                         const std::shared_ptr<const void>& token, bool on);

} // namespace velmora::battle::turn
