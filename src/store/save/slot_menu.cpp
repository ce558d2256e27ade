/*
 * Writes the slot table's state into a menu's items. The newest user and automatic saves are found
 * first, then each slot's save and load items get the same caption and mark, but are enabled by
 * different rules.
 */
#include "store/save/slot_menu.h"

#include "data/locale/messages.h"
#include "platform/os/format.h"
#include "platform/os/user_locale.h"
#include "store/save/slot_list.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t empty_slot_message = 6;
constexpr std::int32_t damaged_slot_message = 53;

/// In an item's text, "&" and the tab have a meaning.
std::u16string as_item_text(std::u16string_view text) {
    std::u16string escaped;
    for (const char16_t c : text) {
        // "&" is doubled so that it shows as itself, and everything below a space, the tab
        // included, becomes a space: "A&B", a tab and "C" give "A&&B C".
        escaped.append(c == u'&' ? 2 : 1, std::max(c, u' '));
    }
    return escaped;
}

std::u16string caption_of(const slot_entry_t& entry) {
    // A damaged entry also has exists false, so both cases without a usable title end here.
    if (!entry.exists) {
        return std::u16string(saveload_message(entry.damaged ? damaged_slot_message : empty_slot_message));
    }
    const os::local_time_t time = os::local_time(os::wall_time_t(std::chrono::seconds(entry.time.unix_seconds())));
    return os::format(u"%s %s %s", os::date_text(time), os::time_text(time), as_item_text(entry.header.title));
}

void set_slot_menu_items(dialog::menu_t& menu, slot_t slot, bool newest) {
    const slot_entry_t& entry = slot_entry(slot);
    const std::u16string caption = caption_of(entry);
    const auto set_item = [&](int id, bool enabled) {
        // A menu need not have both items for a slot; one that is not found is skipped.
        if (dialog::menu_item_t* const item = menu.find(id)) {
            item->text = caption;
            item->enabled = enabled;
            item->bold = newest;
        }
    };
    set_item(save_command_id(slot), is_user_slot(slot));
    // A damaged file cannot be loaded, but in a user slot it can still be saved over.
    set_item(load_command_id(slot), entry.exists);
}

} // namespace

void save_slot_menu(dialog::menu_t& menu) {
    const std::optional<slot_t> newest_user = newest_slot(0, user_slot_count);
    // The end is exclusive, hence the + 1 to take in the last automatic slot.
    const std::optional<slot_t> newest_auto = newest_slot(first_auto_slot, last_auto_slot + 1);
    for (slot_t slot = 0; slot < slot_count; ++slot) {
        // An empty optional equals no slot, so without saves nothing is marked. Passing false for
        // the others clears marks from an earlier call.
        set_slot_menu_items(menu, slot, slot == newest_user || slot == newest_auto);
    }
}

} // namespace velmora::data
