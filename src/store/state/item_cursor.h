#pragma once

#include "store/records/item_record.h"

#include <cstddef>
#include <optional>

namespace velmora::data {

/// The item that script functions work on: a record of a container, a record of its own, or nothing.
struct item_cursor_t {
    std::optional<item_container_t> container;
    std::size_t index = 0;
    std::optional<item_record_t> owned; ///< Comes before the container.
};

/// Assign {} to clear it.
[[nodiscard]] item_cursor_t& item_cursor();

/// Drops the owned record. An index beyond the list selects nothing.
item_cursor_t& select_item(item_container_t container, std::size_t index);
void select_item_into(item_cursor_t& cursor, item_container_t container, std::size_t index);

/// Null when nothing is selected, or the list has since become too short.
[[nodiscard]] const item_record_t* selected_item();
[[nodiscard]] item_record_t* edit_selected_item();

} // namespace velmora::data
