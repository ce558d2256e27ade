#pragma once

#include "store/records/item_record.h"
#include "store/records/valet_record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::data {

/// The game's own rules, which what is imported must obey.
struct import_rules_t {
    /// Enlarges the storage, and gives the expansion bits that count. Nothing while its size is not known.
    std::function<std::optional<std::int32_t>(std::int32_t bits)> expand_storage;
    /// Gives a companion the build that waits for its race, if there is one.
    std::function<void(valet_record_t&)> restore_build;
    /// False when the list refuses the item.
    std::function<bool(item_list_t&, const item_record_t&)> add_item;
    /// Merges partial stacks.
    std::function<void(item_list_t&)> compact;
};

/// Moves the salvage into the running game: the items go to the delivery box. True when any arrived there.
bool apply_imported(const import_rules_t& rules);

/// The ids of the items that may not be imported, in the order of the unit table's file.
[[nodiscard]] std::vector<std::int32_t> cannot_import_items();

} // namespace velmora::data
