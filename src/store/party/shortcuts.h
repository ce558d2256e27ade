#pragma once

#include "store/records/small_records.h"

#include <cstdint>

namespace velmora::data {

/// Fills a slot of one player character's row, or with player id 0 of both rows. Only a skill keeps its value. False,
/// with no change, when there is no such row, slot or item, or the id is of a class that shortcuts cannot hold.
bool set_shortcut(std::int32_t player_id, std::int32_t slot, shortcut_entry_t entry);

} // namespace velmora::data
