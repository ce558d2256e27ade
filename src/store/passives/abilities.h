#pragma once

#include "data/tables/master.h"

#include <cstdint>
#include <map>
#include <vector>

/// The skills that the player characters gain by level once there are two of them or more.
namespace velmora::data {

/// The count of each entry is the race that it is for, or 0.
using ability_list_t = std::vector<info::entry_ref_t>;

/// By skill id, and then by race.
using ability_map_t = std::map<std::int32_t, std::multimap<std::int32_t, const info::ranged_entry_t*>>;

/// Appends the party's skills of the passive kind shared_ability or combined_ability, in the table's order.
void valet_passive_bonus(ability_list_t& list, std::int32_t kind, std::int32_t level, bool enabled);

/// Adds the shared skills of a level.
void apply_level_abilities(ability_map_t& map, std::int32_t level);

/// Whether the skill is in the map, but not for this race: a partner has to lend it. False for id 0.
[[nodiscard]] bool has_not_in_set(const ability_map_t& map, std::int32_t skill_id, std::int32_t race_id);

} // namespace velmora::data
