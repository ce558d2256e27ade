/*
 * Decides who may wear a piece, puts pieces on and takes them off, and walks through what a unit
 * wears. Wearing is recorded on the item itself, by its owner, so finding a unit's equipment means
 * searching the list. equip_item does not run the two checks, so a caller that cares about them
 * has to ask first. Changes of owner or curse are announced with store_changed.
 */
#include "store/items/equipment.h"

#include "store/state/derived.h"

#include <algorithm>
#include <iterator>

namespace velmora::data {
namespace {

using info::unit_kind_t;

// Indexed by equipment_slot_t, so the order must match that enum.
constexpr unit_kind_t slot_kinds[] = {unit_kind_t::weapon, unit_kind_t::protector, unit_kind_t::accessory};

bool is_worn_by(const item_record_t& item, std::int32_t unit_id) {
    return item.is_worn() && item.owner == unit_id;
}

// The notice goes out even if the flag already had this value. equip_item relies on that: each
// path that gives a piece a new owner passes through here, which announces the owner as well.
void set_cursed(item_record_t& item, bool cursed) {
    item.set(item_flag::cursed, cursed);
    store_changed();
}

} // namespace

item_result item_equip_check(const item_record_t& item, std::int32_t unit_id) {
    if (unit_id == 0) {
        return item_result::no_such_unit;
    }
    if (item.id == 0 || !item.info || !item.is_equipment()) {
        return item_result::invalid;
    }
    // Only weapons depend on who the unit is. Other equipment fits any id but 0, and the unit is
    // not even looked up.
    if (item.info->kind != unit_kind_t::weapon) {
        return info::is_equipment(item.info->kind) ? item_result::ok : item_result::not_allowed;
    }
    const info::unitinf_t* const unit = info::find_unitinf(unit_id);
    if (!unit) {
        return item_result::no_such_unit;
    }
    // One shared bit is enough: masks 0110 and 0100 match, 0110 and 1001 do not.
    return (unit->unit.equipment_mask & item.info->item.equipment_mask()) != 0 ? item_result::ok
                                                                               : item_result::not_allowed;
}

item_result item_equip_check_exclusive(const item_list_t& list, const item_record_t& item, std::int32_t unit_id) {
    if (const item_result result = item_equip_check(item, unit_id); result != item_result::ok) {
        return result;
    }
    const auto holds_the_place = [&](const item_record_t& other) {
        return item_kind(other) == item_kind(item) && other.is_cursed() && is_worn_by(other, unit_id);
    };
    // Two curses can be in the way: the item's own while it is worn, by whichever unit, or that of
    // another piece of its kind on this unit.
    return is_worn_and_cursed(item) || std::ranges::any_of(list.records, holds_the_place) ? item_result::cursed
                                                                                          : item_result::ok;
}

equip_result_t equip_item(item_list_t& list, std::size_t index, std::int32_t owner, bool reveal,
                          const curse_guard_t& curse_guard) {
    if (index >= list.records.size()) {
        return equip_result_t::done;
    }
    item_record_t& item = list.records[index];
    // A piece already on this owner is left as it is, with its curse flag untouched and no notice
    // sent.
    if (!item.is_equipment() || item.owner == owner) {
        return equip_result_t::done;
    }
    // This has to run before the new owner is written, or the loop could find the new piece itself
    // and take it off again.
    for (item_record_t& other : list.records) {
        if (other.info && item_kind(other) == item_kind(item) && is_worn_by(other, owner) && !other.is_cursed()) {
            unequip_item(other);
        }
    }
    item.owner = owner;
    if (reveal) {
        set_item_identified(item);
        if (item.is_cursed() || item_info_has(item, info::unit_flag_t::always_cursed)) {
            // The guard asks the wearer's passives, to which the new item already counts.
            set_cursed(item, true);
            // An empty guard counts as a no. When the guard answers true, control falls through to
            // the end, where the flag set just above is cleared again.
            if (!curse_guard || !curse_guard()) {
                return equip_result_t::curse_took_hold;
            }
        }
    }
    set_cursed(item, false);
    return equip_result_t::done;
}

void unequip_item(item_record_t& item) {
    // The test keeps a piece that is not worn from sending a needless notice. The curse flag stays
    // as it was.
    if (item.is_worn()) {
        item.owner = 0;
        store_changed();
    }
}

void for_each_worn_item(const item_list_t& list, std::int32_t unit_id, const item_record_t* candidate, bool replace,
                        const std::function<void(const item_record_t&)>& visit) {
    if (unit_id == 0) {
        return;
    }
    const bool replacing = candidate && replace;
    for (const item_record_t& item : list.records) {
        // When replacing, a whole kind is left out; otherwise just the candidate, known by its
        // address. A copy of a record would therefore not be left out, and a null candidate leaves
        // out nothing.
        const bool left_out = replacing ? item_kind(item) == item_kind(*candidate) : &item == candidate;
        if (is_worn_by(item, unit_id) && !left_out) {
            visit(item);
        }
    }
    // The candidate comes last and once only, even if the unit already wears it, because the loop
    // has skipped its kind.
    if (replacing) {
        visit(*candidate);
    }
}

std::optional<std::size_t> find_equipped_item(const item_list_t& list, std::int32_t owner, equipment_slot_t slot) {
    const auto slot_index = static_cast<std::size_t>(slot);
    // A slot value beyond the table ends the loop before its first round, so nothing is found and
    // the table is not read out of range.
    for (std::size_t index = 0; slot_index < std::size(slot_kinds) && index < list.records.size(); ++index) {
        const item_record_t& item = list.records[index];
        if (is_worn_by(item, owner) && item_kind(item) == slot_kinds[slot_index]) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace velmora::data
