#pragma once

#include "battle/turn/turn_battle.h"

namespace velmora::battle::turn {

/// The condition that hides an enemy until someone comes next to it.
inline constexpr gameid::CONDITION_ID hidden_condition = 0x24000019;

/// A companion's turn start. With `full` false only its turn hit points are gathered and settled.
void valet_turn_start(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, std::int32_t action_no, bool full);
/// An enemy's turn start; a hidden enemy skips the rest of it.
void enemy_turn_start(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, std::int32_t action_no);
/// Passive 84: true when the enemy stays or becomes hidden and skips its turn.
bool enemy_hides(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner);

struct hidden_ctx {
    unit::unit_t& unit;
    order_list_t& orders;
    unit_ptr& partner;
};
/// Ends the hiding and shows it; true when the unit was hidden.
bool reveal_hidden(hidden_ctx& context);
/// Reveals the hidden unit when the other's area touches its own; true when it did.
bool reveal_if_near(hidden_ctx& context, unit::unit_t& other);
/// Two areas touch when one overlaps the other grown by a cell on every side.
[[nodiscard]] bool areas_touch(const math::rect_t& a, const math::rect_t& b);

/// The level-up condition of an enemy of the key side: its level rises by one, shown in the log and on its gauge.
void make_change_lv_orders(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner);

} // namespace velmora::battle::turn
