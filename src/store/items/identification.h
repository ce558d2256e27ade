#pragma once

#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/records/small_records.h"

#include <cstdint>

/// Whether the player knows a new item. Chance decides that once an expedition for each id.
namespace velmora::data {

enum class curse_directive_t { lift = -1, leave = 0, impose = 1 };

enum class identify_mode_t {
    by_chance = 0,
    hide = 1, ///< Unless the id is always known, or was learnt in play.
    reveal = 2,
};

[[nodiscard]] item_kind_state_t item_kind_state(std::int32_t id);
/// Notes that the player has learnt the id. False when that is no news.
bool identify_item_kind(std::int32_t id);

/// Settles a new item's curse and identification. Outside a dungeon every item is known.
void apply_item_state(item_record_t& item, item_engines_t& engines, curse_directive_t curse = curse_directive_t::leave,
                      identify_mode_t mode = identify_mode_t::by_chance);

} // namespace velmora::data
