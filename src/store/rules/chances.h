#pragma once

#include "data/random/weighted_pick.h"
#include "store/records/dungeon_record.h"
#include "store/records/small_records.h"

#include <cstddef>
#include <cstdint>

/// Rolls whose odds or whose engines belong to the game as a whole, not to one battle.
namespace velmora::data {

/// 1 / base ^ (count + 1), with a base that btConfig lets change with the level.
[[nodiscard]] double scaled_probability(std::int32_t level, std::int32_t count);

template <int Bits>
[[nodiscard]] bool scaled_chance(Xorshift::xorshift_t<Bits>& engine, std::int32_t level, std::int32_t count) {
    return random_chance(engine, scaled_probability(level, count));
}

/// One of the two weighted lists of item ids in btConfig.
[[nodiscard]] weighted_list_t<std::int32_t> config_weighted_list(bool second_table);

/// 0, without a draw, when the list is empty.
template <int Bits>
[[nodiscard]] std::int32_t pick_config_weighted(bool second_table, Xorshift::xorshift_t<Bits>& engine) {
    const weighted_list_t<std::int32_t> list = config_weighted_list(second_table);
    return list.entries.empty() ? 0 : weighted_pick(engine, list);
}

[[nodiscard]] inline bool chance_from_pair(dungeon_engines_t::pair_t& engines, double p, bool second) {
    return random_chance(engines[second ? 1 : 0], p);
}

/// The two rolls that place a floor's first items.
enum class rdrp_roll_t : std::size_t { first = 0, second = 1 };

/// Breaks long runs of one outcome. A save keeps both the engine and the run.
[[nodiscard]] bool rdrp_roll(rdrp_roll_t part, double p);

struct keyed_engine_lookup_t {
    keyed_engine_t& entry;
    bool created;
};

/// A new engine follows from the dungeon seed and the salt.
[[nodiscard]] keyed_engine_lookup_t keyed_engine(std::int32_t key, std::uint32_t salt);

} // namespace velmora::data
