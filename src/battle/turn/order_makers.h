#pragma once

#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>
#include <set>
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
/// A unit's condition icons and the auras that it shows.
[[nodiscard]] std::shared_ptr<act::actor_condition_t>
make_actor_condition_order(const unit::object_t& unit, gameid::UNIT_ID id, std::vector<std::int32_t>&& icons,
                           std::vector<Interface::aura_t>&& auras);
/// The order of a scope that opens (free) or closes (waiting) on the unit's room or passage.
[[nodiscard]] std::shared_ptr<act::scope_t> make_scope_order(const unit::object_t& unit, std::int32_t range,
                                                             const std::shared_ptr<const void>& token, bool on);
void emplace_scope_order(order_list_t& orders, const unit::object_t& unit, std::int32_t range,
                         const std::shared_ptr<const void>& token, bool on);

/// A log line some seconds into the presentation.
[[nodiscard]] std::shared_ptr<act::log_t>
emplace_log_order_timed(const unit::object_t& unit, const unit::object_t* partner, double time, std::u16string text);
/// A unit's level change as growth reports it: the level, the hit points after it, the change of level.
[[nodiscard]] std::shared_ptr<act::change_lv_t>
emplace_change_lv_order(const unit::object_t& unit, const unit::object_t* partner, const unit::unit_t& changed,
                        std::int32_t level, double hp_after, double maximum, std::int32_t footer, bool pop,
                        std::int32_t change);
/// The same for the enemies' level change at turn start, with the view to follow and a log line.
[[nodiscard]] std::shared_ptr<act::change_lv_t>
make_change_lv_order(const unit::object_t& unit, const unit::unit_t& changed, std::int32_t level, double hp_after,
                     double maximum, std::int32_t gained, std::int32_t footer, bool pop, gameid::UNIT_ID follow_unit,
                     std::u16string line, std::shared_ptr<const void> held);
/// A short numbered effect on the shown unit: at once beside a partner, a second later alone.
[[nodiscard]] std::shared_ptr<act::singly_od> emplace_singly_order(const unit::object_t& unit,
                                                                   const unit::object_t* partner, std::int32_t singly,
                                                                   gameid::UNIT_ID shown, const math::rect_t& rect);
[[nodiscard]] std::shared_ptr<act::singly_od> make_singly_order(const unit::object_t& unit, std::int32_t singly,
                                                                gameid::UNIT_ID shown, const math::rect_t& rect,
                                                                double delay);
/// The pair-or-single forms of the condition display, the sound with speech, the hit-point change and its pop.
[[nodiscard]] std::shared_ptr<act::actor_condition_t>
emplace_actor_condition_order(const unit::object_t& unit, const unit::object_t* partner, gameid::UNIT_ID id,
                              std::vector<std::int32_t>&& icons, std::vector<Interface::aura_t>&& auras);
[[nodiscard]] std::shared_ptr<act::se_speak_t> emplace_se_speak_order(const unit::object_t& unit,
                                                                      const unit::object_t* partner,
                                                                      gameid::UNIT_ID speaking, std::string sound,
                                                                      Interface::voices_t&& lines);
[[nodiscard]] std::shared_ptr<act::change_hp_t> emplace_change_hp_order(const unit::unit_t& unit,
                                                                        const unit::object_t* partner,
                                                                        const act::hp_ex& hp, bool pop, double delay);
[[nodiscard]] std::shared_ptr<act::pop_hp_t> emplace_pop_hp_order(const unit::unit_t& unit,
                                                                  const unit::object_t* partner, const act::hp_ex& hp,
                                                                  bool flag, double delay);

/// How a change of a unit's conditions is presented, by the condition presentation: as orders of a list, or as
/// suborders of an action. Empty, nothing is shown.
struct condition_presenters_t {
    using ids_t = std::vector<gameid::CONDITION_ID>;
    hook_t<void(order_list_t& orders, unit::unit_t& unit, const ids_t& before, const ids_t& after,
                const std::set<gameid::CONDITION_ID>& excluded, const unit::object_t* partner)>
        as_orders;
    hook_t<void(act::action_t& action, unit::unit_t& unit, const ids_t& before, const ids_t& after,
                const std::set<gameid::CONDITION_ID>& excluded)>
        as_suborders;
};
[[nodiscard]] condition_presenters_t& condition_presenters();

/// The condition that a dead npc's hiding takes off.
inline constexpr gameid::CONDITION_ID condition_7 = 0x24000007;
/// Takes condition 0x24000007 (and every empty entry) off the unit and presents the change, excluding the condition
/// itself; nothing when the unit held neither.
void present_condition_7_change_orders(order_list_t& orders, unit::unit_t& unit, const unit::object_t* partner);
void present_condition_7_change_suborders(act::action_t& action, unit::unit_t& unit);

} // namespace velmora::battle::turn
