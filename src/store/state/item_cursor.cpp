/*
 * Keeps one cursor for the whole program and looks its record up anew on each call. It holds a
 * container and an index, not a pointer, so a list may change in between: index 3 selects nothing
 * once only three records are left.
 */
#include "store/state/item_cursor.h"

#include "store/state/tables.h"

namespace velmora::data {
namespace {

bool points_into_list(const item_cursor_t& cursor) {
    return cursor.container && cursor.index < item_list(*cursor.container).records.size();
}

} // namespace

item_cursor_t& item_cursor() {
    static item_cursor_t cursor;
    return cursor;
}

item_cursor_t& select_item(item_container_t container, std::size_t index) {
    select_item_into(item_cursor(), container, index);
    return item_cursor();
}

void select_item_into(item_cursor_t& cursor, item_container_t container, std::size_t index) {
    // The owned record must go here, since both lookups prefer it to the container.
    cursor = {container, index, std::nullopt};
    if (!points_into_list(cursor)) {
        cursor = {};
    }
}

const item_record_t* selected_item() {
    const item_cursor_t& cursor = item_cursor();
    if (cursor.owned) {
        return &*cursor.owned;
    }
    return points_into_list(cursor) ? &item_list(*cursor.container).records[cursor.index] : nullptr;
}

item_record_t* edit_selected_item() {
    item_cursor_t& cursor = item_cursor();
    if (cursor.owned) {
        return &*cursor.owned;
    }
    // The bound is checked on the read-only list, so edit_item_list is not called for a stale
    // index.
    return points_into_list(cursor) ? &edit_item_list(*cursor.container).records[cursor.index] : nullptr;
}

} // namespace velmora::data
