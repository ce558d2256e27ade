/*
 * Binds the script functions for the item lists, mostly from a table. Each row pairs a container
 * with the names of its functions, and bind_list turns a row into lambdas that carry the container
 * with them. The functions that concern several lists or the bag alone are bound by hand
 * afterwards. Reads go through item_list and changes of a limit through edit_item_list.
 */
#include "bindings/families.h"
#include "store/items/item_list.h"
#include "store/items/losses.h"
#include "store/items/selection.h"
#include "store/items/storage.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cstdint>

namespace bindings {
namespace {

using namespace velmora::data;

/// The functions on one list. Null for one that it does not have.
struct list_functions_t {
    item_container_t container;
    // This name and the next four are bound without a check, so every row must give them.
    const char* select;
    const char* find;
    const char* has;
    const char* can_add;
    const char* add;
    // Null for the bag, whose count depends on a storing mode and is bound apart as
    // _DAT_GetItemCount.
    const char* count;
    const char* get_limit;
    // Bound only when get_limit is present, so a row gives both names or neither.
    const char* set_limit;
};

constexpr list_functions_t lists[] = {
    {item_container_t::items, "DAT_SelectItem", "DAT_FindItem", "DAT_HasItem", "DAT_CanAddItem", "DAT_AddItem", nullptr,
     "DAT_GetItemLimit", "DAT_SetItemLimit"},
    {item_container_t::strage, "DAT_SelectStorage", "DAT_FindStorage", "DAT_HasStorage", "DAT_CanAddStorage",
     "DAT_AddStorage", "DAT_GetStorageCount", "DAT_GetStorageLimit", "DAT_SetStorageLimit"},
    {item_container_t::delivery, "DAT_SelectDelivery", "DAT_FindDelivery", "DAT_HasDelivery", "DAT_CanAddDelivery",
     "DAT_AddDelivery", "DAT_GetDeliveryCount", nullptr, nullptr},
};

void bind_list(script::api_t& api, const list_functions_t& names) {
    // Copied out so that the lambdas hold the value and not a reference to the row.
    const item_container_t container = names.container;
    api.bind(names.select, [container](std::int32_t number) { return select_in(container, number); });
    api.bind(names.find, [container] { return find_in(container); });
    api.bind(names.has, [container](std::int32_t id) { return item_list_has(item_list(container), id); });
    api.bind(names.can_add, [container] { return can_add_selected(container); });
    api.bind(names.add, [container] { return add_selected(container); });
    if (names.count) {
        api.bind(names.count, [container] { return static_cast<std::int32_t>(item_list(container).records.size()); });
    }
    if (names.get_limit) {
        // The list's header holds its limit.
        api.bind(names.get_limit, [container] { return item_list(container).header; });
        api.bind(names.set_limit, [container](std::int32_t limit) { edit_item_list(container).header = limit; });
    }
}

/// The records of the bag that this mode would store.
std::int32_t count_carried(storing_mode_t mode) {
    // The mode decides through is_stored_in which records count, so the result can be smaller than
    // the number of records in the bag.
    const auto is_stored = [mode](const item_record_t& item) { return is_stored_in(mode, item); };
    return static_cast<std::int32_t>(std::ranges::count_if(item_list(item_container_t::items).records, is_stored));
}

} // namespace

void bind_item_lists(script::api_t& api) {
    for (const list_functions_t& names : lists) {
        bind_list(api, names);
    }
    api.bind("_DAT_GetItemCount", count_carried);
    api.bind("DAT_CanAllStorage", can_move_all_to_storage);
    api.bind("DAT_AllStorage", move_all_to_storage);
    api.bind("DAT_EraseItem2", remove_items_by_id);
    api.bind("DAT_EraseItemDungeon", remove_dungeon_items);
    api.bind("DAT_LostItem", lose_items_on_defeat);
}

} // namespace bindings
