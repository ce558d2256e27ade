#pragma once

#include "battle/act/order.h"
#include "battle/ai/growth.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::info {
struct unitinf_t;
struct difficultyinf_t;
struct floorinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::data {
struct item_record_t;
}
namespace velmora::battle::unit {
class lower_t;
}
namespace velmora::battle::act {
class action_t;
}

/// A unit whose hit points reach zero leaves the battle here: what its defeat yields, what it leaves in the saved
/// state, and what it starts.
namespace velmora::battle::ai {

using race_point_callback_t =
    std::function<void(const gameid::RACE_ID& race, const unit::unit_t& defeated, const int& count)>;
using placement_callback_t = std::function<void(unit::unit_t& unit, const std::shared_ptr<unit::lower_t>& object,
                                                const math::point_t& cell, const std::shared_ptr<int>& counter)>;
using conditions_callback_t =
    std::function<void(const unit::unit_t& defeated, unit::unit_t& receiver,
                       const std::vector<gameid::CONDITION_ID>& conditions, const std::vector<std::int32_t>& results)>;

/// What the defeat rules report, for the wrappers to turn into log lines, suborders or orders.
struct defeat_callbacks_t {
    exp_callback_t on_exp;
    level_callback_t on_level;
    race_point_callback_t on_race_points;
    gold_callback_t on_gold;
    std::function<void(const int& dp)> on_dp;
    placement_callback_t on_placed;
    conditions_callback_t on_conditions;
    std::function<void()> on_darkness;
};

/// What the defeat rules ask of the floor run and the other rules of the battle. Until they are connected they
/// answer nothing, and a defeat yields only what the store and the units themselves give.
struct defeat_hooks_t {
    hook_t<award_field_t()> field;
    hook_t<const info::difficultyinf_t*()> difficulty;
    hook_t<std::int32_t()> floor_number;
    hook_t<std::int32_t()> floor_id;
    /// The third byte of the floor state word.
    hook_t<std::int32_t()> floor_mode;
    hook_t<std::int32_t(std::int32_t kind)> dp_gain;
    hook_t<bool(gameid::RACE_ID race, bool key_unit)> last_of_group;
    hook_t<std::int32_t(gameid::RACE_ID race, bool flag)> race_defeat_event;
    /// Appends the event and its cell to the floor's events.
    hook_t<void(std::int32_t event, math::point_t cell)> add_defeat_event;
    hook_t<std::int32_t(bool flag, std::int32_t mode)> defeat_mark_kind;
    hook_t<std::int32_t(std::int32_t kind)> defeat_mark_slot;
    hook_t<void(std::int32_t slot, math::point_t cell)> store_defeat_mark;
    hook_t<std::int32_t(gameid::RACE_ID race, const unit::unit_t& defeated, std::int32_t mode)> race_point_roll;
    hook_t<const info::floorinf_t*()> race_point_record;
    /// The living companions of the chain, in its order.
    hook_t<std::vector<unit::unit_t*>()> companions;
    /// The cell under the centre of the player's rectangle, or of the unit's without a player.
    hook_t<math::point_t(const unit::unit_t& fallback)> player_centre_cell;
    hook_t<std::int32_t(unit::unit_t& unit)> take_gold;
    hook_t<std::vector<data::item_record_t>(unit::unit_t& unit)> take_carried_items;
    /// Places an item near the unit in spiral order from its facing; the object when one was made.
    hook_t<std::shared_ptr<unit::lower_t>(unit::unit_t& unit, const data::item_record_t& item, std::int32_t mode,
                                          const std::shared_ptr<int>& counter, math::point_t& cell)>
        place_item_near;
    /// Lets the floor rules adjust an item view of a special drop.
    hook_t<void(data::item_record_t& item)> adjust_drop;
    hook_t<void()> release_pending;
    hook_t<void(unit::unit_t& unit)> hand_presentation;
    /// Grants the condition with its default turns; true when it took.
    hook_t<bool(unit::unit_t& unit, gameid::CONDITION_ID condition, std::vector<std::int32_t>& results)>
        grant_condition;
    /// Every unit of the floor, in id order.
    hook_t<std::vector<unit::unit_t*>()> units;
    hook_t<double()> passive15_factor;
    hook_t<std::int32_t()> token_item;

    // The presentation of a defeat during a use.

    hook_t<void(act::action_t& order, std::int32_t dp)> dp_suborders;
    hook_t<void(act::action_t& order, const std::shared_ptr<unit::lower_t>& object, math::point_t cell,
                const std::shared_ptr<int>& counter)>
        landing_suborders;
    hook_t<void(act::action_t& order, unit::unit_t& receiver, const std::vector<gameid::CONDITION_ID>& conditions,
                const std::vector<std::int32_t>& results)>
        condition_suborders;
    hook_t<void(act::action_t& order)> darkness_suborders;

    // The presentation of a defeat outside a use.

    hook_t<void(act::order_list_t& orders, unit::unit_t& receiver, const std::vector<gameid::CONDITION_ID>& conditions,
                const std::vector<std::int32_t>& results)>
        condition_orders;
};
[[nodiscard]] defeat_hooks_t& defeat_hooks();

/// Places one carried item or item view near the unit; true when an object was made.
bool drop_near_unit(unit::unit_t& unit, const data::item_record_t& item, std::int32_t mode,
                    const placement_callback_t& on_placed);

void award_race_points(const unit::unit_t& defeated, std::int32_t mode, const race_point_callback_t& on_race_points);

/// The general handler: kind 6 yields nothing but passive 125's conditions.
void handle_defeat(unit::unit_t* killer, unit::unit_t& defeated, const info::skillinf_t* skill, std::int32_t kind,
                   const defeat_callbacks_t& callbacks);

/// A unit defeated by a use of a skill: any positive `value` (the target's defeat mark or down word) yields experience.
void on_unit_defeated(unit::unit_t* killer, unit::unit_t& defeated, std::int32_t value,
                      const defeat_callbacks_t& callbacks);

/// The end of a run by the player's defeat, written once: who or what killed, how, and whether a key unit lives.
void record_run_result(const unit::unit_t* killer, unit::unit_t& player, std::int32_t cause,
                       const info::unitinf_t* killer_record);

/// Remembers a fallen companion that holds passive 134, so that another takes its place.
void note_fallen_companion(const unit::unit_t& companion);

} // namespace velmora::battle::ai
