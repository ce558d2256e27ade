#pragma once

#include "store/records/item_record.h"
#include "store/records/passive_map.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

/// Questions about one kind of passive effect.
namespace velmora::data {

/// How many times each record applies. All records lie in one table, so this has the table's order on every run.
using passive_counts_t = std::map<const info::passiveinf_t*, std::int32_t>;
/// The same by the records' first parameter word.
using passive_sums_t = std::map<std::int32_t, std::int32_t>;

/// The effects that a floor gives to every unit on it, by kind.
using append_conditions_t = std::multimap<std::int32_t, const info::passiveinf_t*>;

using passive_filter_t = std::function<bool(const info::passiveinf_t&)>;

[[nodiscard]] bool passive_map_contains(std::int32_t kind, const passive_map_t& map);
[[nodiscard]] bool passive_in_either(std::int32_t kind, const passive_map_t& map, const timed_passive_map& timed);

[[nodiscard]] passive_sums_t passive_map_sum_by_kind(std::int32_t kind, const passive_map_t& map);
[[nodiscard]] passive_sums_t item_passive_sums(const item_record_t& item, std::int32_t kind, std::int32_t unit_id,
                                               bool all);

/// Whether the first parameter word of this kind names a target, such as a condition.
[[nodiscard]] bool is_item_passive_kind(std::int32_t kind);

[[nodiscard]] passive_counts_t passive_records(std::int32_t kind, const passive_map_t& map);
[[nodiscard]] passive_counts_t passive_records_with(std::int32_t kind, const passive_map_t& map,
                                                    const timed_passive_map& timed);

// Over all three sources of a unit. For the current player's map, no timed list means that of the status record.

[[nodiscard]] passive_counts_t passive_query(std::int32_t kind, const passive_map_t& map,
                                             const timed_passive_map* timed = nullptr,
                                             const append_conditions_t* appended = nullptr);
/// Offers each record as often as it applies, until the filter accepts one. The filter must leave the sources alone.
bool passive_any(std::int32_t kind, const passive_map_t& map, const timed_passive_map* timed,
                 const append_conditions_t* appended, const passive_filter_t& filter);

/// The ids of a unit's weapon, protector and accessory; 0 for none.
using worn_ids_t = std::array<std::int32_t, 3>;

/// A requirement of 0 takes anything, a positive one only that id, a negative one anything but that id.
[[nodiscard]] bool signs_match(const worn_ids_t& requirements, const worn_ids_t& values);

} // namespace velmora::data
