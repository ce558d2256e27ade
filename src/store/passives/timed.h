#pragma once

#include "store/passives/queries.h"
#include "store/records/passive_map.h"

#include <cstdint>
#include <vector>

/// How the effects of a unit's conditions run down and end. Whatever ends entries also drops those that have no
/// record.
namespace velmora::data {

/// Sorted, and each once.
using condition_ids_t = std::vector<std::int32_t>;

[[nodiscard]] condition_ids_t timed_passive_ids(const timed_passive_map& list);

struct timed_change_t {
    bool changed = false;
    condition_ids_t ids_before; ///< Empty when nothing changed.

    friend bool operator==(const timed_change_t&, const timed_change_t&) = default;
};

/// What decides how fast a unit's conditions run down.
struct countdown_t {
    passive_counts_t recovery; ///< The unit's effects of the kind recovery_speed.
    bool hold = false;         ///< Conditions that can be held stand still.
    bool halve = false;        ///< As for companions.
};

/// One turn. The ids of ended conditions that can be held are added to `ended`, which is left sorted and distinct.
timed_change_t advance_timed_passives(timed_passive_map& list, const countdown_t& countdown,
                                      condition_ids_t* ended = nullptr);
/// One turn for the entries of one id, whatever their condition says.
timed_change_t tick_timed_passives_of(timed_passive_map& list, std::int32_t id);

timed_change_t remove_timed_passives(timed_passive_map& list, std::int32_t id);
/// Removes the cleansable effects.
timed_change_t drop_flagged_timed_passives(timed_passive_map& list);
/// Leaves only the conditions that are marked as kept.
timed_change_t drop_unheld_timed_passives(timed_passive_map& list);

struct timed_transfer_t {
    condition_ids_t source_before; ///< Both are empty when nothing moved.
    condition_ids_t target_before;
    bool moved = false;
};

/// Moves the transferable conditions to another unit's list. With `to_companion`, those that spare companions stay.
timed_transfer_t transfer_timed_passives(timed_passive_map& source, timed_passive_map& target, bool to_companion);

} // namespace velmora::data
