#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "ui/widget/menu/menu.h"

#include <cstdint>
#include <memory>

namespace test {

/// Puts the cursor of the focused list on the first row whose data, of type `Row`, passes the test; false when no
/// such row is shown. The list is not kept: a node held by a test would keep the camp screen up.
template <class Row, class Test>
bool point_at_row(const Test& wanted) {
    using namespace velmora;
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    if (!list || !list->widget()) {
        return false;
    }
    for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
        const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
        const auto* row = payload ? dynamic_cast<const Row*>(payload->first.get()) : nullptr;
        if (row && wanted(*row)) {
            list->widget()->set_pending_line(line);
            return true;
        }
    }
    return false;
}

/// Puts the cursor of the focused item list on the first row of the item; false when no such row is shown.
inline bool point_at_item(std::int32_t id) {
    return point_at_row<velmora::camp::item_data_t>(
        [id](const velmora::camp::item_data_t& row) { return row.item().id == id; });
}

/// Puts the cursor of the focused command menu on the row of the command; false when it has none, or only a disabled
/// one when `enabled` is asked for.
inline bool point_at_command(std::int32_t id, bool enabled = true) {
    using namespace velmora;
    const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
    if (!menu || !menu->widget()) {
        return false;
    }
    for (std::int32_t line = 0; line < menu->widget()->line_count(); ++line) {
        const any::CAny* entry = menu->widget()->entry_at(line);
        if (!entry) {
            continue;
        }
        const std::int32_t signed_id = camp::command_of(entry).first;
        if (signed_id == id || (!enabled && signed_id == -id)) {
            menu->widget()->set_pending_line(line);
            return true;
        }
    }
    return false;
}

} // namespace test
