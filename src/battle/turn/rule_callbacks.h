#pragma once

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/turn/npc_phase.h"
#include "data/game_id.h"
#include "data/random/xorshift.h"
#include "foundation/util/hook.h"
#include "store/passives/queries.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class lower_t;
class bogey_unit_t;
class player_unit_t;
} // namespace velmora::battle::unit
namespace velmora::battle::logic {
class ai_t;
}

/// The small function objects that the battle rules hand to the operations they call: the stay step, display
/// callbacks that turn a rule's result into suborders of the action under construction, filters over passive records
/// and visitors of floor objects.
namespace velmora::battle::turn {

using order_list_t = act::order_list_t;

/// The floor run's stay step for the player: the controller records the stay, and the still order is appended, turned
/// to `value` (-1 keeps the facing) and running on the spot with `flag`. Answers false: staying is not an action.
[[nodiscard]] step_callback_t stay_step(const std::shared_ptr<unit::player_unit_t>& player, std::int32_t value,
                                        std::uint8_t flag);

/// Whether the action's targets fit a passive-127 record: bit 1 of its flags asks for a target of the other side,
/// bit 0 for one of the acting unit's side, bit 2 for the acting unit itself. The first request that holds decides by
/// the action's kind against the record's three kinds.
[[nodiscard]] data::passive_filter_t passive_fits_targets(const act::action_t& action, const unit::unit_t& acting);

/// A log line about the unit (and the partner) as an order of the list.
[[nodiscard]] std::function<void(const std::u16string&)> log_line_order(order_list_t& orders, const unit::unit_t& unit,
                                                                        const unit::unit_t* partner);
/// A log line at the moment `t` names; 0 takes the default, 5 shows nothing.
[[nodiscard]] std::function<void(const std::u16string&, std::int32_t)> timed_log_line(act::action_t& action,
                                                                                      std::int32_t default_timing);
/// The erasure of a removed bogey's twin, and the handle let go.
[[nodiscard]] std::function<void(std::shared_ptr<const void>&& handle, const unit::bogey_unit_t* other)>
bogey_removed(act::action_t& action);
[[nodiscard]] std::function<void(const unit::bogey_unit_t&)> bogey_erased(act::action_t& action);

/// The unit's aura of passive 119, shown or taken away in the action.
[[nodiscard]] std::function<void(bool)> aura_change(act::action_t& action, const unit::unit_t& unit);
/// The scope of a room or passage in the action while the token lives.
[[nodiscard]] std::function<void(unit::unit_t&, std::int32_t, const std::shared_ptr<unsigned>&, bool)>
scope_suborder(act::action_t& action);
/// A passive's mark at the unit in the action.
[[nodiscard]] std::function<void(std::int32_t, bool)> passive_display(act::action_t& action, const unit::unit_t& unit);
/// Support skills of the unit's move: trigger 152 for the first, 153 for the second, each used at once as the unit's
/// act, its orders appended to `orders`.
[[nodiscard]] std::function<void(bool, bool)> support_triggers(order_list_t& orders, unit::unit_t& unit);
/// A floor object that the user's attack passed over: a dormant trap ignites, its actor shows it and the log names the
/// user and the trap. Answers false, so that a visit goes on to the next object.
bool reveal_trap(act::action_t& action, unit::lower_t& object, const unit::unit_t& user);

/// The consumables of kind 0x21000062 that may be counted, by id: their total and each stack.
struct counted_items_t {
    std::int32_t total = 0;
    std::vector<std::pair<double, const data::item_record_t*>> stacks;
};
[[nodiscard]] std::function<bool(const data::item_record_t&)>
count_item_kind(std::map<std::int32_t, counted_items_t>& counted);
/// The skills that passive records grant, by the records' group: the highest level of each skill.
[[nodiscard]] data::passive_filter_t
collect_granted_skills(std::map<std::int32_t, std::map<std::int32_t, std::int32_t>>& by_group);

/// Collects the records whose chance for the user's kind (0 the player's side, 2 the second side's mark, else 1) is
/// certain or wins a draw.
[[nodiscard]] data::passive_filter_t collect_by_chance(std::vector<const info::passiveinf_t*>& out,
                                                       std::uint32_t user_type, Xorshift::xorshift_t<64>& engine);
/// Collects the first words of the records whose second word is the value.
[[nodiscard]] data::passive_filter_t collect_matching_values(std::vector<std::int32_t>& out, std::int32_t value);

} // namespace velmora::battle::turn
