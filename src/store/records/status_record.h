#pragma once

#include "store/records/passive_map.h"

#include <cstdint>
#include <limits>
#include <map>

namespace velmora::data {

/// Hit points that stand for "full", whatever the maximum is.
inline constexpr double full_hp = std::numeric_limits<double>::max();
/// The same for MP and TP.
inline constexpr std::int32_t full_gauge = std::numeric_limits<std::int32_t>::max();

/// What a companion takes from one floor to the next.
struct status_entry_t {
    double hp = full_hp;
    timed_passive_map timed;
    std::int32_t count = 0; ///< The companion's serial in the battle.

    friend bool operator==(const status_entry_t&, const status_entry_t&) = default;
};

/// What the battle has worked out about the player. It is not saved, and every change notice clears it.
struct status_pending_t {
    std::int32_t turn_allowance = 0; ///< 0: not worked out.
    std::int32_t status_mask = -1;   ///< -1: not worked out.
    std::int32_t attack_item_id = 0; ///< Of the normal attack. 0: not decided.

    friend bool operator==(const status_pending_t&, const status_pending_t&) = default;
};

/// The party's gauges and conditions during an expedition.
struct status_data_t {
    double hp = full_hp;
    std::int32_t mp = full_gauge;
    std::int32_t tp = full_gauge;
    float dp = 0;
    timed_passive_map timed;
    std::map<std::int32_t, status_entry_t> entries; ///< By unit id.
    status_pending_t pending;

    friend bool operator==(const status_data_t&, const status_data_t&) = default;
};

} // namespace velmora::data
