#pragma once

#include "platform/math/geometry.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
class lower_t;
class player_unit_t;
} // namespace velmora::battle::unit

/// The rules that the units, the turn code, the npc phase and the player's steps ask of the battle: the controller's
/// remembered target, the floor's rule immunity and turn allowance, turn damage from a skill and from the floor
/// objects underfoot, the reach test of a cell event, a companion's chase, the end of an alert, the step assistance
/// and the cancelling of reservations when the last foe falls.
namespace velmora::battle {

class system_t;

/// Connects them at start-up.
void connect_rules_rest();
/// Its parts: the player's step assistance, and what skill resolution asks.
void connect_step_assistance();
void connect_use_rules_rest();

/// The skill (its record of exactly that id, of kind 2) rolled from the source against the target: the damage, or
/// none when it misses or there is no such skill. A floor object rolls as the trap source, which never misses.
[[nodiscard]] std::optional<double> turn_damage_roll(unit::unit_t& source, unit::unit_t& target, std::int32_t skill,
                                                     const unit::lower_t* object);

/// Whether the unit's own range, from where it stands, reaches the area in a straight line.
[[nodiscard]] bool unit_reaches_area(unit::unit_t& unit, const math::rect_t& area);

/// The direction in which the player steps when asked for one: the asked one when it is free; otherwise, beside a
/// wall or round a corridor's corner, the nearest free one towards the wanted angle (radians, 0 up, clockwise; NaN
/// when only the direction is known); -1 when none will do or a stranger stands in the way.
[[nodiscard]] std::int32_t assisted_step_direction(system_t& system, unit::player_unit_t& player,
                                                   std::int32_t direction, double desired = std::nan(""));

} // namespace velmora::battle
