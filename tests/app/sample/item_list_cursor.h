#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/node.h"
#include "ui/widget/menu/menu.h"

#include <cstdint>
#include <memory>

namespace test {

/// Puts the cursor of the focused item list on the first row of the item; false when no such row is shown.
inline bool point_at_item(std::int32_t id) {
    using namespace velmora;
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    if (!list || !list->widget()) {
        return false;
    }
    for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
        const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
        const auto* row = payload ? dynamic_cast<const camp::item_data_t*>(payload->first.get()) : nullptr;
        if (row && row->item().id == id) {
            list->widget()->set_pending_line(line);
            return true;
        }
    }
    return false;
}

} // namespace test
