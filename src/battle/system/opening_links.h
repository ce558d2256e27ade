#pragma once

#include "battle/system/player_setup.h"
#include "core/driver/container.h"

namespace velmora::battle {

/// The floor's opening for a player set on it: the cockpit's player panel with the player's level (one less while a
/// level-up is pending, which then plays on the stage), and the player's opening figures.
void introduce_player(system_t& system, unit::player_unit_t& player);

/// A companion of the kind placed on the first free cell around `anchor`, facing a quarter turn from the player, and
/// entered into the battle with its actor; null when one of the kind is already there, or no cell is free. Without
/// `keep_state` it comes in with full hit points.
std::shared_ptr<unit::unit_t> place_companion(system_t& system, gameid::RACE_ID kind, std::int32_t status_value,
                                              math::point_t anchor, bool keep_state);

/// The skill whose condition lines a player brings in from a floor left through a trap that asked on the way out.
inline constexpr gameid::SKILL_ID floor_entry_skill = 0x1000055;

/// The state that a unit brings onto the floor: what its passives give it worked out again, then, when the floor
/// was entered through a trap that acts and leads off (script value 22 positive, which this sets to -1 once used),
/// the conditions of the entry skill's lines that take the unit. When something changed, the player's cockpit is
/// refreshed in `driver`. True when something changed.
bool apply_entry_state(system_t& system, unit::player_unit_t& player, driver::has_push_t& driver,
                       bool apply_floor_effect);

/// Connects the floor's opening for the player to the stage and the cockpit. Once at start-up.
void connect_opening_links();

} // namespace velmora::battle
