#pragma once

#include <cstdint>

/// Taking items out of the bag. As that moves the others, it clears the selection.
namespace velmora::data {

/// Takes up to count units from the end of the bag, and worn equipment only when nothing else is left. True when a
/// record went: a stack that only shrank does not count.
bool remove_items_by_id(std::int32_t id, std::int32_t count);

/// Those that cannot leave the dungeon.
void remove_dungeon_items();

/// Those that a defeat costs, unless the latest battle's result spares them.
void lose_items_on_defeat(bool worn_too);

} // namespace velmora::data
