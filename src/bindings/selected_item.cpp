/*
 * Lets scripts read and change the one item record that is currently selected. The functions take
 * no record argument: readers fetch the selection afresh at each call, so they follow it when it
 * changes and fall back to zero or an empty text without one. The setters defined here go through
 * edit_selected, which gives out a writable record only if its kind matches, and they answer
 * whether something was written. Making, erasing and equipping items is passed straight on to the
 * item store.
 */
#include "bindings/families.h"
#include "store/items/item.h"
#include "store/items/script_flags.h"
#include "store/items/selection.h"
#include "store/items/text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bindings {
namespace {

using namespace velmora;
using namespace velmora::data;

/// What an id that is no 32-bit number turns into, such as QuietNaN. It stands for the selected item.
constexpr std::int32_t selected_marker = std::numeric_limits<std::int32_t>::min();

/// A function of the selected record, which gives zero or the empty text without one.
template <class Read>
void bind_reader(script::api_t& api, const char* name, Read read) {
    // The lambda holds its own copy of read, because scripts call it long after bind_reader has
    // returned.
    api.bind(name, [read] {
        const item_record_t* const item = selected_item();
        // Taking the fallback's type from read itself keeps both arms alike: 0 for a level, 0.0f
        // for a rot.
        return item ? read(*item) : decltype(read(*item)){};
    });
}

/// The same for the description of an id.
template <class Result>
void bind_info_reader(script::api_t& api, const char* name, Result (*read)(const info::unitinf_t&)) {
    api.bind(name, [read](std::int32_t id) {
        const item_record_t* const item = selected_item();
        // A real id is looked up and the selection plays no part. The marker takes the description
        // of the selected record, or null without a selection. Any null that comes out of this,
        // also for a record that has no description, ends as an empty Result.
        const info::unitinf_t* const info = id != selected_marker ? info::find_unitinf(id)
                                            : item                ? item->info
                                                                  : nullptr;
        return info ? read(*info) : Result{};
    });
}

/// Null unless the selected record is equipment, or is not, as asked.
item_record_t* edit_selected(bool equipment) {
    // The kind is checked on the read-only record, so a refused call never reaches
    // edit_selected_item.
    const item_record_t* const item = selected_item();
    return item && item->is_equipment() == equipment ? edit_selected_item() : nullptr;
}

bool set_stack(std::int32_t stack) {
    // A stack below 1 is refused outright, not raised to 1, and the record is left as it was.
    item_record_t* const item = stack >= 1 ? edit_selected(false) : nullptr;
    if (item) {
        // Too large a stack is cut to the limit and still counts as success: 150 with a limit of
        // 99 stores 99. A limit below 1 is taken as 1, and a record without a description can hold
        // just 1.
        item->stack = std::min(stack, item->info ? std::max(item_stack_limit(*item->info), 1) : 1);
    }
    return item != nullptr;
}

bool set_rot(float rot) {
    // The comparison is false for NaN as well, so NaN is refused like a negative number, while 0
    // is accepted.
    item_record_t* const item = rot >= 0 ? edit_selected(false) : nullptr;
    if (item) {
        item->rot = rot;
    }
    return item != nullptr;
}

bool set_level(std::int32_t level) {
    item_record_t* const item = edit_selected(true);
    if (item) {
        item->level = level;
    }
    return item != nullptr;
}

std::int32_t selected_number() {
    const item_cursor_t& cursor = item_cursor();
    // Scripts count from 1, which leaves 0 free to mean no selection: index 0 is reported as 1,
    // index 4 as 5.
    return cursor.container ? static_cast<std::int32_t>(cursor.index + 1) : 0;
}

void bind_readers(script::api_t& api) {
    using item_t = const item_record_t&;
    bind_reader(api, "DAT_GetSelectItemID", [](item_t item) { return item.id; });
    // A record without a description is reported as a valuable, so this differs from the zero
    // value given when nothing is selected only if that kind is not zero.
    bind_reader(api, "DAT_GetSelectItemType",
                [](item_t item) { return item.info ? item.info->kind : info::unit_kind_t::valuable; });
    bind_reader(api, "DAT_GetSelectItemFlags", item_script_flags);
    bind_reader(api, "DAT_GetSelectItemStack", item_units);
    // The same split as in the setters: rot belongs to records that are not equipment, level and
    // owner to equipment. Asking the other kind gives zero.
    bind_reader(api, "DAT_GetSelectItemRot", [](item_t item) { return item.is_equipment() ? 0.0f : item.rot; });
    bind_reader(api, "DAT_GetSelectItemLevel", [](item_t item) { return item.is_equipment() ? item.level : 0; });
    bind_reader(api, "DAT_GetSelectItemOwner", [](item_t item) { return item.is_equipment() ? item.owner : 0; });
    bind_reader(api, "DAT_GetSelectItemAppends", item_seal_count);
    bind_reader(api, "_DAT_GetSelectItemShortName",
                [](item_t item) { return item_view_text(item, item_text::short_label); });
    bind_reader(api, "_DAT_GetSelectItemLongName",
                [](item_t item) { return item_view_text(item, item_text::long_label); });

    bind_info_reader(api, "_DAT_GetSelectItemStaticFlags", item_static_flags);
    bind_info_reader(api, "_DAT_GetSelectItemStackInit", item_stack_init);
    bind_info_reader(api, "_DAT_GetSelectItemStackLimit", item_stack_limit);
    bind_info_reader(api, "_DAT_GetSelectItemAppendsLimit", item_seal_limit);
}

} // namespace

void bind_selected_item(script::api_t& api) {
    api.bind("DAT_HasSelectItem", [] { return selection_group() != 0; });
    api.bind("DAT_UnselectItem", clear_selection);
    api.bind("DAT_GetSelectItemGroup", selection_group);
    api.bind("DAT_GetSelectItemIndex", selected_number);
    api.bind("_DAT_MakeItem", select_new_item);

    bind_readers(api);

    api.bind("DAT_SetSelectItemStack", set_stack);
    api.bind("DAT_SetSelectItemRot", set_rot);
    api.bind("DAT_SetSelectItemLevel", set_level);
    api.bind("DAT_SetSelectItemFlags", set_selected_flags);
    api.bind("DAT_SetSelectEquopmentAutoLF", reroll_selected_equipment);

    api.bind("DAT_CanEraseItem", can_erase_selected);
    api.bind("DAT_EraseItem", erase_selected);
    api.bind("DAT_CanEquip", can_equip_selected);
    api.bind("DAT_Equip", equip_selected);
    api.bind("DAT_CanUnequip", can_unequip_selected);
    api.bind("DAT_Unequip", unequip_selected);
}

} // namespace bindings
