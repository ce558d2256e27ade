#pragma once

#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "store/records/item_record.h"
#include "store/records/passive_map.h"

#include <cstdint>
#include <memory>
#include <span>

/// Which passive effects an item, a unit or a player character has.
namespace velmora::data {

using passive_map_ptr = std::shared_ptr<const passive_map_t>;

/// The skills that a unit knows. A passive record may depend on one being there, or on its absence.
using passive_sources_t = std::span<const info::entry_ref_t>;

[[nodiscard]] std::shared_ptr<passive_map_t> make_passive_map();

/// Adds all records of an id. Id 0 has none.
void collect_passive_effects(std::int32_t id, passive_map_t& map, std::uint32_t count = 1);

// What an item gives to a unit. With `all`, equipment counts as worn by that unit, whoever has it.

void item_passives(const item_record_t& item, passive_map_t& map, std::int32_t unit_id, bool all);
void item_seal_passives(const item_record_t& item, passive_map_t& map, std::int32_t unit_id, bool all);
/// Both of the above.
[[nodiscard]] passive_map_t passive_map_build(const item_record_t& item, std::int32_t unit_id = 0, bool all = true);

/// Whether the item already resists what the extra seal would protect from.
[[nodiscard]] bool item_blocks_kind3(const item_record_t& item);

/// Adds the race's own records, as far as the sources allow them.
void unit_passives(passive_map_t& map, std::int32_t unit_id, passive_sources_t sources);

/// The holder's map, which is made first when the holder is empty. `extra` is for a unit in a special form.
const passive_map_t& make_unit_holder(passive_map_ptr& holder, const info::unitinf_t& unit, passive_sources_t sources,
                                      bool extra);
/// The same for a companion, which also has what its youkon gives.
const passive_map_t& valet_holder_map(passive_map_ptr& holder, const info::unitinf_t& unit, passive_sources_t sources,
                                      bool extra);

/// Adds what a player character has of itself, from the scripts and from the carried items.
void build_player_passives(passive_map_t& map, std::int32_t player_id);

// Kept until the next change notice.
[[nodiscard]] passive_map_ptr player_passives(std::int32_t player_id);
[[nodiscard]] passive_map_ptr current_player_passives();

} // namespace velmora::data
