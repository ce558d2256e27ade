/*
 * Carries out script commands on one shared cursor, which either points at a record in a container
 * or owns a record of its own. A selecting call sets the cursor, and the tests and actions that
 * follow read it. Tests answer with a number, either an item_result or a selection_code, and
 * actions answer with a bool. Moving a record also moves the cursor to where it arrived.
 */
#include "store/items/selection.h"

#include "store/items/equipment.h"
#include "store/items/generation.h"
#include "store/items/item_list.h"
#include "store/items/script_flags.h"
#include "store/rules/difficulty.h"
#include "store/state/derived.h"
#include "store/state/reset.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t owned_group = -1;

constexpr std::int32_t code_of(item_result result) {
    return static_cast<std::int32_t>(result);
}

bool select_at(item_container_t container, std::size_t index) {
    return select_item(container, index).container.has_value();
}

// False for the cursor's own record too, as its group is -1.
bool is_in_bag() {
    return selection_group() == static_cast<std::int32_t>(item_container_t::items);
}

// Shared by the erase and unequip tests, which need a record in a list. An owned record gives 3,
// an empty cursor 2, and otherwise the test's own result is passed on.
std::int32_t test_list_record(item_result (*test)(const item_list_t&, std::size_t)) {
    const item_cursor_t& cursor = item_cursor();
    if (!cursor.container) {
        return cursor.owned ? selection_code::wrong_place : selection_code::nothing_selected;
    }
    return code_of(test(item_list(*cursor.container), cursor.index));
}

/// Where it arrived.
std::optional<std::size_t> put_selected_into(item_list_t& target) {
    const item_cursor_t& cursor = item_cursor();
    // The container is read without a check here, so the caller must have made sure that something
    // is selected.
    if (!cursor.owned) {
        return item_list_move(target, edit_item_list(*cursor.container), cursor.index).destination;
    }
    if (item_list_can_add(target, *cursor.owned) != item_result::ok) {
        return std::nullopt;
    }
    return item_list_add(target, *cursor.owned);
}

} // namespace

void clear_selection() {
    item_cursor() = {};
}

std::int32_t selection_group() {
    const item_cursor_t& cursor = item_cursor();
    return cursor.owned ? owned_group : cursor.container ? static_cast<std::int32_t>(*cursor.container) : 0;
}

bool select_in(item_container_t container, std::int32_t number) {
    clear_selection();
    // The check for a positive number comes before the cast, because 0 - 1 would turn into a huge
    // unsigned index. Number 1 is index 0.
    return number > 0 && select_at(container, static_cast<std::size_t>(number - 1));
}

bool find_in(item_container_t container) {
    const std::vector<item_record_t>& records = item_list(container).records;
    const item_record_t* const wanted = selected_item();
    const auto found = std::ranges::find_if(
        records, [wanted](const item_record_t& item) { return wanted && item_same_kind(item, *wanted); });
    // Without a match the index equals the list's size, one past the last record, and the answer
    // rests on select_item finding nothing there.
    return select_at(container, static_cast<std::size_t>(found - records.begin()));
}

bool select_new_item(std::int32_t id, std::int32_t stack, std::int32_t level, std::uint32_t flags) {
    // Done before the lookup, so an unknown id leaves nothing selected, and the new record never
    // shares the cursor with a container.
    clear_selection();
    const info::unitinf_t* const info = info::find_unitinf(id);
    if (!info) {
        return false;
    }
    item_record_t& item = item_cursor().owned.emplace(make_item_view(*info));
    // set_item_script_flags leaves identification alone, so it is settled here. With neither bit
    // the record stays as make_item_view built it; with both, identified wins.
    if ((flags & (item_flag::identified | item_flag::unidentified)) != 0) {
        set_item_identified(item, (flags & item_flag::identified) != 0);
    }
    // One of the two arguments goes unused: equipment takes the level, anything else the stack.
    if (item.is_equipment()) {
        item.level = level;
    } else {
        item.stack = stack;
    }
    return set_selected_flags(flags);
}

bool set_selected_flags(std::uint32_t word) {
    item_record_t* const item = edit_selected_item();
    if (!item) {
        return false;
    }
    set_item_script_flags(*item, word);
    // The notice is for equipment in the bag. Flags set on an owned record, as when
    // select_new_item builds one, cause none.
    if (item->is_equipment() && is_in_bag()) {
        store_changed();
    }
    return true;
}

bool reroll_selected_equipment(std::int32_t floor_id) {
    item_record_t* const item = edit_selected_item();
    const info::floorinf_t* const floor = info::find_floorinf_by_id(floor_id);
    // All conditions are checked before the first change, so a refused reroll leaves the item as
    // it was.
    if (!item || !takes_seals(item_kind(*item)) || !floor) {
        return false;
    }
    // The old seals and level go first, so that none of them remain where the new roll gives
    // nothing. The curse is not reset here.
    item->set(item_flag::extra_seal, false);
    item->appends = {};
    item->level = 0;
    const auto roll = [item, floor](item_engines_t& engines) {
        roll_new_equipment(*item, *floor, engines, {.difficulty = chosen_difficulty()});
    };
    // The hook is offered the roll first. It must run it and answer true, or leave it alone and
    // answer false; running it and answering false would roll the item twice.
    if (!store_hooks().battle_item_engines(roll)) {
        roll(item_luck().engines);
    }
    return true;
}

std::int32_t can_add_selected(item_container_t target) {
    const item_list_t& list = item_list(target);
    const item_cursor_t& cursor = item_cursor();
    if (!selected_item()) {
        return selection_code::nothing_selected;
    }
    // An owned record is tested for being added whole, a listed one for being moved out of its
    // list.
    if (cursor.owned) {
        return code_of(cursor.owned->is_worn() ? item_result::invalid : item_list_can_add(list, *cursor.owned));
    }
    return code_of(item_list_can_move(list, item_list(*cursor.container), cursor.index));
}

bool add_selected(item_container_t target) {
    // The first use of the storage runs a script, which could change the selection.
    item_list_t& list = edit_item_list(target);
    if (!selected_item()) {
        clear_selection();
        return false;
    }
    const std::optional<std::size_t> arrived = put_selected_into(list);
    // After a refusal select_at is not reached, so the cursor still names the record that stayed
    // behind.
    return arrived && select_at(target, *arrived);
}

std::int32_t can_erase_selected() {
    return test_list_record(item_list_equipped_state);
}

bool erase_selected() {
    const item_cursor_t& cursor = item_cursor();
    // When the last unit goes, the index may already belong to the next record, so the cursor must
    // not be kept. False therefore also follows a successful removal of the last unit.
    if (cursor.container && item_list_remove(edit_item_list(*cursor.container), cursor.index)) {
        return true;
    }
    clear_selection();
    return false;
}

std::int32_t can_equip_selected(std::int32_t unit_id) {
    if (!is_in_bag()) {
        // Group 0 means an empty cursor and gives 2. An owned record or another container gives 3.
        return selection_group() == 0 ? selection_code::nothing_selected : selection_code::wrong_place;
    }
    const item_record_t* const item = selected_item();
    return code_of(item ? item_equip_check_exclusive(item_list(item_container_t::items), *item, unit_id)
                        : item_result::not_in_list);
}

// Does not consult can_equip_selected, so true means that equip_item was called for a record in
// the bag.
bool equip_selected(std::int32_t unit_id) {
    if (!is_in_bag() || !selected_item()) {
        return false;
    }
    equip_item(edit_item_list(item_container_t::items), item_cursor().index, unit_id);
    return true;
}

std::int32_t can_unequip_selected() {
    return test_list_record(item_list_state);
}

bool unequip_selected() {
    // An owned record has no container and is left alone. True means that a listed record was
    // selected, whether or not it was worn.
    item_record_t* const item = item_cursor().container ? edit_selected_item() : nullptr;
    if (item) {
        unequip_item(*item);
    }
    return item != nullptr;
}

} // namespace velmora::data
