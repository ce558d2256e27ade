/*
 * Adds, takes, moves and merges the records of a list. Adding fills matching stacks before it
 * appends, and taking the last unit erases the record, which shifts each later index down by one.
 * Loops that erase therefore walk backwards or stay on the same index. Moves go unit by unit and
 * ask the destination before each one, so a refusal leaves the remainder at the source.
 */
#include "store/items/item_list.h"

#include "store/items/equipment.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace velmora::data {
namespace {

// A record without info passes on its id and units alone. With info, the id and the equipment flag
// must both agree with it. A stack of 0 or less is refused, whereas equipment always counts as one
// unit.
bool is_valid(const item_record_t& item) {
    if (item.id == 0 || item_units(item) <= 0) {
        return false;
    }
    if (!item.info) {
        return true;
    }
    const info::unit_kind_t kind = item.info->kind;
    return item.id == item.info->id && (item.is_equipment() ? info::is_equipment(kind) : info::is_stackable(kind));
}

/// Stacking an unknown item would give away what it is.
bool may_stack(const item_record_t& item) {
    return !item.is_equipment() && item_is_identified(item);
}

// At least 1, so a record without info, or with a limit of 0 in its info, can still hold one unit.
std::int32_t stack_limit(const item_record_t& item) {
    return item.info ? std::max(item_stack_limit(*item.info), 1) : 1;
}

/// How many of the wanted units fit on the record.
std::int32_t room_on(const item_record_t& record, std::int32_t wanted) {
    // In 64 bits, so that a large negative stack cannot overflow the subtraction. With a limit of
    // 10, a stack of 7 and 5 wanted this gives 3; a stack of 12 gives 0 and not -2.
    const std::int64_t room = std::int64_t{stack_limit(record)} - record.stack;
    return static_cast<std::int32_t>(std::max<std::int64_t>(std::min<std::int64_t>(room, wanted), 0));
}

/// What a move carries.
item_record_t one_unit_of(item_record_t item) {
    if (item.is_equipment()) {
        item.owner = 0;
    } else {
        // Not simply 1: a stack of 0 or less stays as it is, so that item_list_can_add() still
        // finds it invalid.
        item.stack = std::min(item.stack, 1);
    }
    return item;
}

void erase_record(item_list_t& list, std::size_t index) {
    // This has to come before the erase, after which the index names the next record. A cursed
    // item is erased without being taken off.
    if (item_record_t& item = list.records[index]; !item.is_cursed()) {
        unequip_item(item);
    }
    list.records.erase(list.records.begin() + static_cast<std::ptrdiff_t>(index));
}

/// Lower is better.
std::pair<std::int32_t, std::int32_t> rank_for_use(const item_record_t& item, std::int32_t owner) {
    // Pairs compare by their first number, so a free item without seals, {0, 0}, beats one with
    // two seals that another unit wears, {1, -2}. What the asking unit wears itself comes last.
    if (!info::is_equipment(item_kind(item))) {
        return {item.stack, 0};
    }
    return {item.owner == 0 ? 0 : item.owner != owner ? 1 : 2, -item_seal_count_shown(item)};
}

/// False when the donors ran out first.
bool fill_from_the_end(item_list_t& list, std::size_t index) {
    constexpr std::int32_t any_number = std::numeric_limits<std::int32_t>::max();
    // Erasing a later record leaves this one where it is.
    item_record_t& stack = list.records[index];
    // Going backwards, an erased donor shifts only records already visited. With a limit of 10 and
    // stacks of 4, 3 and 8, the last gives 6 and keeps 2. The first is then full, so the 3 is
    // asked for 0 units and stays.
    for (std::size_t donor = list.records.size() - 1; donor > index; --donor) {
        if (item_same_kind(stack, list.records[donor])) {
            stack.stack += item_list_remove_units(list, donor, room_on(stack, any_number));
        }
    }
    return room_on(stack, 1) == 0;
}

} // namespace

item_result item_list_state(const item_list_t& list, std::size_t index) {
    // A worn and cursed record is reported as cursed before its type is looked at.
    const item_result state = item_list_equipped_state(list, index);
    return state == item_result::ok && !list.records[index].is_equipment() ? item_result::not_allowed : state;
}

item_result item_list_equipped_state(const item_list_t& list, std::size_t index) {
    if (index >= list.records.size()) {
        return item_result::not_in_list;
    }
    return is_worn_and_cursed(list.records[index]) ? item_result::cursed : item_result::ok;
}

bool item_list_has(const item_list_t& list, std::int32_t id) {
    return id != 0 && std::ranges::find(list.records, id, &item_record_t::id) != list.records.end();
}

std::optional<std::size_t> find_item(const item_list_t& list, std::int32_t id, std::int32_t level, std::int32_t owner) {
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index < list.records.size(); ++index) {
        const item_record_t& item = list.records[index];
        if (item.id != id || !item_is_identified(item) ||
            (info::is_equipment(item_kind(item)) && item.level != level)) {
            continue;
        }
        // The strict comparison keeps the earliest of equally good records.
        if (!best || rank_for_use(item, owner) < rank_for_use(list.records[*best], owner)) {
            best = index;
        }
    }
    return best;
}

item_result item_list_can_add(const item_list_t& list, const item_record_t& item) {
    if (!is_valid(item)) {
        return item_result::invalid;
    }
    // A free record is enough for any valid item, even for a stack above its limit, since
    // item_list_add() appends the rest whole.
    if (list.has_free_record()) {
        return item_result::ok;
    }
    if (!may_stack(item)) {
        return item_result::no_room;
    }
    std::int32_t left = item.stack;
    for (const item_record_t& record : list.records) {
        if (item_same_kind(record, item)) {
            // room_on() never gives more than left, so left ends at exactly 0 or above it. With a
            // limit of 10 and stacks of 8 and 9, an item of 3 fits and an item of 4 does not.
            left -= room_on(record, left);
        }
    }
    return left == 0 ? item_result::ok : item_result::no_room;
}

// The item is a copy that shrinks as stacks take their share. An unidentified item or equipment
// skips the loop and gets a record of its own.
std::size_t item_list_add(item_list_t& list, item_record_t item) {
    for (std::size_t index = 0; may_stack(item) && index < list.records.size(); ++index) {
        if (item_record_t& record = list.records[index]; item_same_kind(record, item)) {
            const std::int32_t units = room_on(record, item.stack);
            record.stack += units;
            item.stack -= units;
            if (item.stack == 0) {
                return index;
            }
        }
    }
    list.records.push_back(item);
    return list.records.size() - 1;
}

bool item_list_remove(item_list_t& list, std::size_t index, bool all) {
    const std::size_t size = list.records.size();
    item_list_remove_units(list, index, all ? std::numeric_limits<std::int32_t>::max() : 1);
    // An index beyond the list also leaves the size unchanged, so it needs its own test or it
    // would read as still there.
    return index < size && list.records.size() == size;
}

std::int32_t item_list_remove_units(item_list_t& list, std::size_t index, std::int32_t count) {
    if (index >= list.records.size() || count < 1) {
        return 0;
    }
    const std::int32_t units = item_units(list.records[index]);
    // Equipment has one unit and count is at least 1, so only stacks are ever reduced here.
    if (count < units) {
        list.records[index].stack -= count;
        return count;
    }
    erase_record(list, index);
    // A record with a stack below 0 is erased too, but is reported as 0 units taken.
    return std::max(units, 0);
}

item_result item_list_can_move(const item_list_t& dest, const item_list_t& src, std::size_t index) {
    if (&dest == &src) {
        return item_result::same_list;
    }
    const item_result state = item_list_equipped_state(src, index);
    return state != item_result::ok ? state : item_list_can_add(dest, one_unit_of(src.records[index]));
}

item_move_t item_list_move(item_list_t& dest, item_list_t& src, std::size_t index, bool all) {
    item_move_t move{.source_remains = index < src.records.size()};
    if (!move.source_remains || &dest == &src) {
        return move;
    }
    // Copied before the loop, because the source record shrinks and may be erased while its units
    // are still being added.
    const item_record_t unit = one_unit_of(src.records[index]);
    // The destination is asked before each unit leaves, so none is lost. From a stack of 5 with
    // room for 3, three go and two stay. An unidentified stack of 3 needs three free records, as
    // its units do not stack.
    while (move.source_remains && (all || !move.destination) && item_list_can_add(dest, unit) == item_result::ok) {
        // Taken off here because erase_record() would skip a cursed item.
        unequip_item(src.records[index]);
        move.source_remains = item_list_remove(src, index);
        move.destination = item_list_add(dest, unit);
    }
    return move;
}

item_moves_t item_list_move_all(item_list_t& dest, item_list_t& src) {
    std::int32_t moves = 0;
    // The index advances only on a refusal. After a full move the next record has slid into this
    // place; after a partial one the same record is asked again, refused and passed, so it counts
    // as one move.
    for (std::size_t index = 0; index < src.records.size();) {
        if (item_list_can_move(dest, src, index) == item_result::ok) {
            item_list_move(dest, src, index, true);
            ++moves;
        } else {
            ++index;
        }
    }
    return {moves, src.records.empty()};
}

// Rehearses the whole move on copies, because each record moved changes the room left for the
// next.
bool item_list_can_move_all(const item_list_t& dest, const item_list_t& src) {
    item_list_t dest_copy = dest;
    item_list_t src_copy = src;
    return item_list_move_all(dest_copy, src_copy).emptied;
}

void item_list_compact(item_list_t& list) {
    std::set<std::int32_t> done;
    for (std::size_t index = 0; index < list.records.size(); ++index) {
        const item_record_t& item = list.records[index];
        // The reference stays valid through the fill, which erases only later records. A stack
        // left unfilled has used up its donors, so its id is noted and later records of it are
        // passed over.
        if (may_stack(item) && !done.contains(item.id) && !fill_from_the_end(list, index)) {
            done.insert(item.id);
        }
    }
}

} // namespace velmora::data
