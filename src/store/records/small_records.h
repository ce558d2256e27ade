#pragma once

#include "data/random/streak_guard.h"
#include "data/random/xorshift.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace velmora::data {

using id_set_t = std::set<std::int32_t>;
using id_map_t = std::map<std::int32_t, std::int32_t>;

/// The latest of a number of outcomes, each a pair of values.
struct outcome_record_t {
    std::int32_t first = 0;
    std::int32_t second = 0;
    bool set = false;
    std::int32_t count = 0;

    std::int32_t set_outcome(std::int32_t a, std::int32_t b) {
        *this = {a, b, true, count + 1};
        return b;
    }
};

struct shortcut_entry_t {
    std::int32_t id = 0;    ///< Of an item or a skill; 0 for an empty slot.
    std::int32_t value = 0; ///< An equipment's level, or the second key of a skill.

    friend bool operator==(const shortcut_entry_t&, const shortcut_entry_t&) = default;
};

using shortcut_row_t = std::array<shortcut_entry_t, 10>;
/// A row for each of the two player races, 10 and 20.
using shortcut_rows_t = std::array<shortcut_row_t, 2>;

/// How the latest battle ended.
struct result_record_t {
    static constexpr std::int32_t undecided = -1;

    std::int32_t result = undecided;
    std::int32_t value = 0;
    std::uint32_t flags = 0;
    bool flag = false;

    friend bool operator==(const result_record_t&, const result_record_t&) = default;
};

/// One of the two rolls that place a floor's first items. A new one takes its state from the seed source.
struct rdrp_part_t {
    Xorshift::xorshift_t<64> state;
    streak_guard_t streak;

    friend bool operator==(const rdrp_part_t&, const rdrp_part_t&) = default;
};

using rdrp_t = std::array<rdrp_part_t, 2>;

/// A random sequence that belongs to one key. It is not saved.
struct keyed_engine_t {
    std::int32_t generation = 0; ///< The caller's own mark of when it last drew.
    Xorshift::xorshift_t<64> engine{0};
};

/// The random source of new items: an engine for each roll. A new one takes its states from the seed source.
struct item_engines_t {
    Xorshift::xorshift_t<64> seal_and_level;
    Xorshift::xorshift_t<64> extra_seal;
    Xorshift::xorshift_t<64> curse;
    Xorshift::xorshift_t<64> identification;

    friend bool operator==(const item_engines_t&, const item_engines_t&) = default;
};

/// The chance that items get from outside any battle or save.
struct item_luck_t {
    item_engines_t engines;
    Xorshift::xorshift_t<32> seal_seeds;
    streak_guard_t identification;
};

} // namespace velmora::data
