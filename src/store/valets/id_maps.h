#pragma once

#include "store/records/small_records.h"

#include <algorithm>
#include <cstdint>

/// For this folder only: the numbers that the store keeps beside each companion.
namespace velmora::data {

/// 0 without an entry, and for id 0.
[[nodiscard]] inline std::int32_t unit_value(const id_map_t& map, std::int32_t unit_id) {
    const auto found = map.find(unit_id);
    return unit_id == 0 || found == map.end() ? 0 : found->second;
}

inline void store_nonzero(id_map_t& map, std::int32_t unit_id, std::int32_t value) {
    if (value == 0) {
        map.erase(unit_id);
    } else {
        map[unit_id] = value;
    }
}

/// From 0 to the limit. A negative limit wins.
[[nodiscard]] constexpr std::int32_t within_limit(std::int32_t value, std::int32_t limit) {
    return value > limit ? limit : std::max(value, 0);
}

} // namespace velmora::data
