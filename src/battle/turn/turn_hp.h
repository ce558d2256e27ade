#pragma once

#include "battle/act/participant.h"
#include "battle/turn/turn_battle.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velmora::battle::turn {

/// One unit's change of hit points at the start of its turn, gathered by the turn effects and settled at once.
struct turn_hp_t {
    /// NaN until a step needs the maximum.
    double max_hp = std::numeric_limits<double>::quiet_NaN();
    /// Whole hit points to add; negative is a loss.
    std::int32_t hp_delta = 0;
    /// The single losses and gains to pop up, in the order they were taken.
    std::vector<std::int32_t> pops;
    /// -1 while no cause is known; 4 for a loss from the unit's own accumulator.
    std::int32_t cause_kind = -1;
    /// The race and two flags of what did the damage, when no unit did.
    std::array<std::int32_t, 2> cause{};
    /// When the pop-ups and the death start, and how much later the pop-ups follow.
    double time = 0;
    double delay = 0;
};

/// Adds to the unit's hit-point accumulator, kept in 1 / btConfig 115 hit points. An amount of the other sign than
/// what is kept first empties it. Saturates.
void add_hp_accumulator(unit::unit_t& unit, std::int32_t amount);

/// A turn's natural regeneration into the accumulator: (btConfig 112 - level x btConfig 113) x btConfig 114 of the
/// maximum, raised by passive 92. Answers the amount added.
std::int32_t natural_regeneration(unit::unit_t& unit, double max_hp);
/// A turn's drain into the accumulator: btConfig 107 of the maximum, times the factor.
std::int32_t drain_damage(unit::unit_t& unit, double max_hp, double factor);

/// Applies the record to the unit and shows it: the gauge, one pop-up a loss, and on death the removal from the
/// battle with its line, voice and animation. True when the unit died; the caller then records the defeat.
bool settle_turn_hp(order_list_t& orders, unit::unit_t& unit, turn_hp_t& record, unit_ptr& partner);

/// The record of a change of hit points that a gauge and a pop-up show.
[[nodiscard]] act::hp_ex make_hp_change_record(double total, bool flag, double before, double after, double maximum);

// Order makers that follow the pair-or-single rule.

/// A log line for the unit, or for the unit and its partner, shown `delay` seconds after its chain.
void emplace_unit_log(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::u16string line,
                      double delay = 0);
/// The line that tells of the unit's death: a companion collapses, an object breaks, anyone else is defeated. A unit
/// that is only knocked out gets none.
void emplace_death_line(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner);
/// A fallen foe's actor leaving the stage once its death has played and its body has faded, `delay` seconds after its
/// chain. Its body fades on the unit's own hiding handle, which goes with the unit: without this order it would stand
/// on its cell again, gauge and all.
void emplace_fallen_foe_leaving(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, double delay);
/// The unit's voice lines for an event.
void emplace_speak(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::int32_t event,
                   std::int32_t arg);

} // namespace velmora::battle::turn
