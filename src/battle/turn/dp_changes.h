#pragma once

#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <vector>

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::turn {

/// The two units' ids, the first unit's first.
[[nodiscard]] std::vector<gameid::UNIT_ID> make_unit_pair(const unit::object_t& a, const unit::object_t& b);

struct dp_change_result_t {
    /// The skills whose DP threshold this change reached, in deviltry-table order.
    std::vector<std::int32_t> unlocked;
    /// The new DP, kept between 0 and the cap of level 99 and truncated.
    std::int32_t dp = 0;
    /// False when nothing changed.
    bool changed = false;
};

struct dp_drain_result_t {
    /// The standing supporters, listed only when the gauge ran out.
    std::vector<unit_ptr> supporters;
    std::int32_t dp = 0;
    bool changed = false;
};

/// Adds an amount of DP to the player's gauge at the rate of the DP it holds. `current_max` caps what counts as
/// reached: the highest DP of the floor run's current deviltry view.
[[nodiscard]] dp_change_result_t dp_change(std::int32_t amount, std::int32_t current_max);

/// A change-of-DP order; DP below 0 shows as 0.
void emplace_change_dp_order(order_list_t& orders, const unit::unit_t& unit, std::int32_t dp, const unit_ptr& partner);

/// Changes the player's DP and shows it: the gauge, a line for every skill that became usable, then a flash of every
/// live unit when any did.
void emplace_dp_change_orders(unit::unit_t& player, order_list_t& orders, std::int32_t amount, const unit_ptr& partner);

/// A DP gain inside an action, from a defeat: the gauge, the unlocked skills' lines and the flash, as suborders.
void present_defeat_dp_gain(act::action_t& action, turn_battle_t& battle, std::int32_t amount);

/// The per-turn drain while supporters stand on the floor.
[[nodiscard]] dp_drain_result_t turn_dp_drain(unit::unit_t& player);

/// The line that names a skill the DP made usable.
[[nodiscard]] std::u16string unlocked_skill_line(std::int32_t skill);

} // namespace velmora::battle::turn
