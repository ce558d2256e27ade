#pragma once

#include "store/passives/holders.h"
#include "store/records/parameters.h"

#include <cstdint>

/// What passive effects and equipment make of a unit's numbers. A record that names none of the four does nothing.
namespace velmora::data {

/// Adds one record's effect on the base values to `sum`.
void add_parameter_passive(parameters_t& sum, const parameters_t& base, const info::passiveinf_t& record, double count);

[[nodiscard]] parameters_t apply_parameter_passives(const parameters_t& base, const passive_map_t& map);
/// The same for the hit points alone.
[[nodiscard]] double apply_parameter0_passives(double value, const passive_map_t& map);

/// A companion's values with its own passives and those of its youkon.
[[nodiscard]] parameters_t unit_parameter_values(const parameters_t& base, const info::unitinf_t& unit,
                                                 passive_sources_t sources);
/// The same for the hit points, with the skills of a level and a youriki rank. An unknown unit leaves the value.
[[nodiscard]] double unit_master_value(double value, std::int32_t unit_id, std::int32_t level, std::int32_t rank);

/// What a player character's passives add to its base values. For the current one, its conditions count too.
[[nodiscard]] parameters_t player_parameter_bonus(std::int32_t player_id, const parameters_t& base);

/// What the equipment that a unit wears adds to its base values, with the bonuses of matching sets. The candidate and
/// `replace` are as for for_each_worn_item().
[[nodiscard]] parameters_t passive_value_sum(const parameters_t& base, std::int32_t unit_id, const item_list_t& list,
                                             const item_record_t* candidate = nullptr, bool replace = true);

} // namespace velmora::data
