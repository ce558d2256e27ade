#pragma once

#include "data/tables/condition.h"
#include "data/tables/passive.h"

#include <cstdint>
#include <vector>

/// Both maps are lists in the order of insertion, since that order reaches saves and random draws. Their pointers into
/// the rule tables go stale when the game state is reset.
namespace velmora::data {

/// Names a passive record in the way that a save can.
struct passive_t {
    std::int32_t id = 0;
    std::int32_t serial = 0; ///< Tells the records of one id apart.
    const info::passiveinf_t* record = nullptr;

    friend bool operator==(const passive_t&, const passive_t&) = default;
};

struct passive_entry_t {
    std::int32_t kind = 0;
    passive_t passive;
    std::uint32_t count = 1; ///< How many times the record applies.

    friend bool operator==(const passive_entry_t&, const passive_entry_t&) = default;
};

/// The passive effects that a holder has.
using passive_map_t = std::vector<passive_entry_t>;

struct timed_passive_t {
    std::int32_t kind = 0; ///< 0 without a record.
    passive_t passive;     ///< Its id is also that of the condition. The record may be null after a load.
    const info::conditioninf_t* condition = nullptr;
    double remaining = 0; ///< Turns.

    friend bool operator==(const timed_passive_t&, const timed_passive_t&) = default;
};

/// The effects of the conditions that a unit is under.
using timed_passive_map = std::vector<timed_passive_t>;

} // namespace velmora::data
