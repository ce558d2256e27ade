#pragma once

#include "battle/turn/turn_hp.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace velmora::battle::turn {

/// Special keys of the turn's heals and hurts, beside condition ids.
namespace turn_key {
inline constexpr std::int32_t reflected = -2;
/// Applies while the controller's passive-79 state is positive; only the strongest entry counts.
inline constexpr std::int32_t controlled = -3;
inline constexpr std::int32_t floor_object_a = -4;
inline constexpr std::int32_t floor_object_b = -5;
} // namespace turn_key

/// Which of the turn effects to gather.
namespace turn_mask {
inline constexpr std::int32_t conditions = 1;
inline constexpr std::int32_t floor_objects = 2;
} // namespace turn_mask

/// The turn's heals and hurts by key, before they become whole hit points.
struct turn_amounts_t {
    std::map<std::int32_t, double> heals;
    std::map<std::int32_t, double> hurts;
};

/// Gathers what the unit's conditions, passives and the floor objects under it do to its hit points this turn into
/// the record, with the lines, sounds and reflection display that go with them. `action_no` is the caller's.
void turn_result_orders(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, turn_hp_t& record,
                        std::int32_t action_no, std::int32_t mask, bool skip);

/// The gathering alone: the amounts by key, with the record's maximum filled when a share of it was needed.
[[nodiscard]] turn_amounts_t gather_turn_amounts(unit::unit_t& unit, turn_hp_t& record, std::int32_t mask);

/// A sound with the unit's voice lines for an event (none for event 0).
void emplace_se_speak(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::int32_t event,
                      const std::string& sound);

/// A heal of the turn into the record, with its lines of the text group (none for group 0).
void show_turn_heal(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, turn_hp_t& record,
                    std::int32_t group, double amount);
/// A hurt of the turn, with its group's extras and lines.
void show_turn_hurt(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, turn_hp_t& record,
                    std::int32_t group, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause,
                    double amount);

} // namespace velmora::battle::turn
