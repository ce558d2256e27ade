/*
 * Takes items out of the bag by id, by being bound to the dungeon, or by defeat. Removal by id
 * goes through item_list_remove_units(), which handles stacks and worn equipment; defeat drops
 * whole records at once.
 */
#include "store/items/losses.h"

#include "store/items/item_list.h"
#include "store/items/selection.h"
#include "store/state/tables.h"

#include <limits>
#include <vector>

namespace velmora::data {
namespace {

constexpr std::uint32_t items_spared_flag = 0x200;

/// Gives what is still to be taken.
std::int32_t take_from_the_end(item_list_t& bag, std::int32_t id, std::int32_t count, bool worn_too) {
    // Walking backwards keeps the indices still to be visited valid when a record is erased.
    for (std::size_t index = bag.records.size(); index-- > 0 && count > 0;) {
        if (const item_record_t& item = bag.records[index]; item.id == id && (worn_too || !item.is_worn())) {
            count -= item_list_remove_units(bag, index, count);
        }
    }
    return count;
}

} // namespace

bool remove_items_by_id(std::int32_t id, std::int32_t count) {
    // Cleared before the arguments are checked, so even a call that takes nothing drops the
    // selection.
    clear_selection();
    if (id == 0 || count < 1) {
        return false;
    }
    item_list_t& bag = edit_item_list(item_container_t::items);
    const std::size_t size = bag.records.size();
    const std::int32_t rest = take_from_the_end(bag, id, count, false);
    // With two free swords and a worn one, a count of 3 takes both free ones first and leaves a
    // rest of 1 for this pass. A rest of 0 takes nothing.
    take_from_the_end(bag, id, rest, true);
    return bag.records.size() < size;
}

void remove_dungeon_items() {
    // A copy, as each removal erases from the bag itself. A second record of the same id finds
    // nothing left to take.
    const std::vector<item_record_t> carried = item_list(item_container_t::items).records;
    for (const item_record_t& item : carried) {
        if (item_info_has(item, info::unit_flag_t::dungeon_only)) {
            remove_items_by_id(item.id, std::numeric_limits<std::int32_t>::max());
        }
    }
}

void lose_items_on_defeat(bool worn_too) {
    if ((result_table().flags & items_spared_flag) != 0) {
        return;
    }
    std::erase_if(edit_item_list(item_container_t::items).records, [worn_too](const item_record_t& item) {
        return item_info_has(item, info::unit_flag_t::lost_on_defeat) && (worn_too || !item.is_worn());
    });
    clear_selection();
}

} // namespace velmora::data
