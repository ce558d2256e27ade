#pragma once

#include <cstdint>
#include <vector>

namespace velmora::data {

/// Moves the salvage into the running game: the items go to the delivery box. True when any arrived there.
bool apply_imported();

/// The ids of the items that may not be imported, in the order of the unit table's file.
[[nodiscard]] std::vector<std::int32_t> cannot_import_items();

} // namespace velmora::data
