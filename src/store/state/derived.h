#pragma once

#include "store/records/passive_map.h"
#include "store/records/small_records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

/// What is worked out from the game state and kept until that changes. None of it is saved.
namespace velmora::data {

/// The change notice, for every change that passive effects or a unit's numbers depend on.
void store_changed();

/// Steps with every notice and is never 0. Whoever keeps derived data keeps this with it, and compares.
[[nodiscard]] std::int32_t store_change_counter();

/// Emptied by every notice.
struct passive_cache_t {
    std::shared_ptr<const passive_map_t> current_player;
    std::map<std::int32_t, std::shared_ptr<const passive_map_t>> by_player;
};

[[nodiscard]] passive_cache_t& passive_cache();

/// Emptied by a reset of the game, and to be emptied whenever the dungeon seed is drawn anew.
[[nodiscard]] std::map<std::int32_t, keyed_engine_t>& keyed_engines();

/// The random streams of the npcs' side and back steps, by a pair of keys; each user makes its own on first use from
/// the game's seed words. Emptied with the keyed engines.
using stream_key_t = std::pair<std::int32_t, std::int32_t>;
[[nodiscard]] std::map<stream_key_t, Xorshift::xorshift_t<64>>& random_streams();

/// Made on first use. It outlasts a reset of the game.
[[nodiscard]] item_luck_t& item_luck();

} // namespace velmora::data
