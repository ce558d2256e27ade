#pragma once

#include "battle/logic/attack.h"

#include <vector>

/// The kinds that change vital values, items, senses and what follows a use, handed to the table of kinds.
namespace velmora::battle::kinds {

/// Every kind of this group, by kind number.
[[nodiscard]] std::vector<logic::effect_kind_entry_t> state_effect_kinds();
/// Hands the npcs' usefulness tests of this group to the npc skill use, under their kind numbers.
void connect_state_usefulness();
/// Hands them and their tests to the battle's table of kinds and to the npc skill use; the battle calls it once at
/// start-up.
void connect_state_kinds();

} // namespace velmora::battle::kinds
