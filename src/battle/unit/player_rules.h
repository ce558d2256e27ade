#pragma once

#include "battle/unit/unit.h"

/// What the bogey shares with the player.
namespace velmora::battle::unit {

/// With an attack item from passive 58, decided once and kept, the attack's own descriptor; false without one.
bool item_attack(unit_t& unit, gameid::ITEM_ID& kept, attack_desc_t& out, std::int32_t& extra);
/// The kind of the weapon that the unit's race wears, or its race's kind.
[[nodiscard]] std::int32_t player_rule_kind(const unit_t& unit);
[[nodiscard]] std::int32_t player_turn_allowance(const unit_t& unit);

} // namespace velmora::battle::unit
