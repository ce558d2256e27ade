/*
 * Fills a log line with item labels remembered beforehand, and adds, releases or cancels timed
 * reservations. Labels wait in one shared memory under an owner key and a subject key, and
 * message_t takes out those that match its speaker and its item or skill. Reservations live in
 * data::dung2_record(). Ending one undoes its effect through the floor first and erases the entry
 * after: reserved objects are removed, or an owner parked at {-100, -100} is put back near its
 * saved cell. Release and cancellation share those two helpers and differ in how they pick
 * entries.
 */
#include "battle/kinds/message_kinds.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/reservation_placement.h"
#include "battle/logic/use_request.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/system/elapsed.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t default_style = 5;
constexpr std::int32_t last_style = 8;
// Clears bit 23 and keeps the rest, so 0x10800123 and 0x10000123 give the same reservation id.
constexpr std::uint32_t skill_id_mask = 0xff7fffffu;
constexpr std::int32_t restore_spiral_steps = 99;
// Both the parking place and the mark of a parked unit: restore_owner compares against exactly
// this cell, so hiding and restoring must use the same value.
constexpr cell_t off_floor{-100, -100};

std::uint32_t top_byte(std::uint32_t key) {
    return key >> 24;
}

/// The key under which the store keeps the unit's entries.
std::uint32_t store_key(const unit::unit_t& unit) {
    // The valet test comes first, so a valet goes by its store id even when it also has a record.
    // A unit with neither yields 0.
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        return static_cast<std::uint32_t>(valet->store_id());
    }
    return unit.record() ? static_cast<std::uint32_t>(unit.record()->id) : 0u;
}

} // namespace

// The counter is never reset, not even by clear(), so each key is new, emplace cannot meet a
// duplicate, and walking the map gives the order of arrival.
void message_memory_t::remember(entry_t entry) {
    entries_.emplace(next_++, std::move(entry));
}

message_memory_t& message_memory() {
    static message_memory_t memory;
    return memory;
}

void remember_item_for_message(std::uint32_t owner, std::uint32_t subject, const data::item_record_t& item) {
    // An item without info leaves no entry, so a later message gets no label from it.
    if (!item.info) {
        return;
    }
    message_memory().remember({ElapsedSeconds(), owner, subject, placeholder_t::item, std::u16string(text_colour::item),
                               data::item_view_text(item, data::item_text::long_label)});
}

bool message_t::before_compute(const snapshots_t&) {
    const std::int32_t text_id = definition->params[0];
    // Text id 0 writes no line but still counts as success. The memory is not visited either, so
    // its entries neither fill anything nor expire on this use.
    if (text_id == 0) {
        return true;
    }
    const unit::unit_t& speaker = *user->raw;
    bt_message_t line{bt_text_expand(text_id)};
    const auto own_store = store_key(speaker);
    const auto own_object = static_cast<std::uint32_t>(speaker.id());
    const auto item = static_cast<std::uint32_t>(use->item_id);
    const auto skill = static_cast<std::uint32_t>(definition->id);
    // The match is tested before the age, so an entry accepted here is used and forgotten even
    // after more than 30 seconds; age removes only what this speaker and subject did not claim.
    message_memory().fill(line, ElapsedSeconds(), [&](const message_memory_t::entry_t& entry) {
        const std::uint32_t owner_kind = top_byte(entry.owner);
        // The top byte says which id space the owner key belongs to, and it is compared with that
        // id alone. A key of 0x20000005 can match the speaker's object id but not a store id of
        // the same value.
        const bool owner =
            (owner_kind == 0 && entry.owner == own_store) || (owner_kind == 0x20 && entry.owner == own_object);
        const std::uint32_t subject_kind = top_byte(entry.subject);
        // Item keys are compared with the item of this use, skill keys with the skill that carries
        // this line. Any other top byte matches nothing.
        const bool subject = (subject_kind >= 2 && subject_kind <= 8 && entry.subject == item) ||
                             (subject_kind == 0x10 && entry.subject == skill);
        return owner && subject;
    });
    unit::format_unit_name(line, speaker);
    const std::int32_t style = definition->params[2];
    // Styles 0 to 8 pass through; anything else, such as -1 or 9, is logged as 5. The text is
    // moved out, so the line must be complete by now.
    log_line(*order, style >= 0 && style <= last_style ? style : default_style, std::move(line.text));
    return true;
}

std::int32_t reservation_timer(std::int32_t turns) {
    // The doubling is done in 64 bits so that it cannot overflow before the clamp: 0 turns give 1,
    // 3 give 7, and 2147483647 would give 4294967295 and is cut to 2147483647.
    const std::int64_t timer = 2 * static_cast<std::int64_t>(turns) + 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(timer, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {

void hide_user(act::action_t& order, unit::unit_t& user) {
    (void)user.release_hold();
    // The unit has to be moved before the order copies its rectangle and before the closing
    // suborder reads its position; otherwise both would still show the old cell.
    place_unit(user, off_floor);
    order.user.direction = user.dir;
    order.user.shown_area = user.rect;
    kinds::show_where_it_stands(order, user);
}

void remove_reserved_objects(act::action_t& order, kind_floor_t& floor, std::int32_t record_id) {
    std::vector<gameid::UNIT_ID> removed;
    for (const auto& object : floor.objects()) {
        if (object->record() && object->record()->id == record_id) {
            removed.push_back(object->id());
            floor.remove_object(object->id());
        }
    }
    // With no match, the floor is not told of a change and the order gets no empty erase suborder.
    if (!removed.empty()) {
        floor.objects_changed();
        order.suborders.push_back(std::make_unique<act::erase_actors_t>(std::move(removed)));
    }
}

// Puts a parked owner on the first cell around the saved one that the floor accepts. If none of
// the offsets fits, the unit stays parked and the order is left alone.
void restore_owner(act::action_t& order, kind_floor_t& floor, gameid::UNIT_ID owner, cell_t saved) {
    std::shared_ptr<unit::unit_t> unit;
    for (const auto& candidate : floor.units()) {
        if (candidate->id() == owner) {
            unit = candidate;
        }
    }
    // A unit that is gone, already stands somewhere else or has no record is left as it is; the
    // placement test below needs the record.
    if (!unit || cell_of(*unit) != off_floor || !unit->record()) {
        return;
    }
    const std::int32_t size = std::max(unit->rect.width(), 1);
    const auto kind = static_cast<std::int32_t>(unit->record()->kind);
    for (std::int32_t index = 0; index <= restore_spiral_steps; ++index) {
        const auto offset = spiral_offset(index, unit->dir);
        if (!offset) {
            break;
        }
        const cell_t cell = saved + *offset;
        if (floor.can_place_at(*unit->record(), size, kind, cell)) {
            // Kept before the move overwrites the rectangle, because unit_moved needs the area
            // that the unit came from.
            const cell_rect_t before = unit->rect;
            place_unit(*unit, cell);
            unit_moved(order, *unit, before);
            kinds::show_where_it_stands(order, *unit);
            // The restored owner may be another unit than the one acting; the order's user data
            // follows only when they are the same.
            if (unit->id() == order.user.id) {
                order.user.direction = unit->dir;
            }
            return;
        }
    }
}

} // namespace

template <std::int32_t N>
bool reserve_t<N>::before_compute(const snapshots_t&) {
    unit::unit_t& owner = *user->raw;
    auto& reservations = data::dung2_record().reservations;
    const auto kind = static_cast<data::reserve_t::kind_t>(N);
    const std::int32_t duration = definition->params[1];
    if (duration >= 0) {
        data::reserve_t record;
        record.kind = kind;
        record.owner_id = static_cast<std::int32_t>(owner.id());
        // Without an id of its own the reservation is kept under the skill's id with bit 23
        // cleared.
        record.action_id = definition->params[0] != 0
                               ? definition->params[0]
                               : static_cast<std::int32_t>(static_cast<std::uint32_t>(definition->id) & skill_id_mask);
        record.timer = reservation_timer(duration);
        if constexpr (N == 2) {
            // The record id of the floor objects to remove; remove_reserved_objects gets it back
            // from this slot at the end.
            record.parameters[0] = definition->params[2];
        } else if constexpr (N == 3) {
            // The top left cell must be saved before hide_user parks the owner, or the reservation
            // would remember {-100, -100} as the place to return to.
            record.parameters = {owner.rect.left, owner.rect.top};
        }
        reservations.emplace(kind, record);
        if constexpr (N == 3) {
            hide_user(*order, owner);
        }
        return true;
    }
    // A release compares the id as stored: a line without an id finds nothing that was kept under the skill's id.
    kind_floor_t* floor = kind_floor_of()(owner);
    for (auto entry = reservations.begin(); entry != reservations.end();) {
        const data::reserve_t& record = entry->second;
        // The owner is not compared: a release ends matching reservations of any unit, not just
        // those of the user.
        if (record.kind != kind || record.action_id != definition->params[0]) {
            ++entry;
            continue;
        }
        // The floor work reads the record, so it comes before the erase that destroys it. Without
        // a floor the entry is still dropped.
        if (floor && record.kind == data::reserve_t::kind_t::floor_objects) {
            remove_reserved_objects(*order, *floor, record.parameters[0]);
        } else if (floor && record.kind == data::reserve_t::kind_t::absent_owner) {
            restore_owner(*order, *floor, static_cast<gameid::UNIT_ID>(record.owner_id),
                          {record.parameters[0], record.parameters[1]});
        }
        entry = reservations.erase(entry);
    }
    return true;
}

void cancel_reservations(act::action_t& order, const unit::unit_t& user, const std::vector<gameid::UNIT_ID>& ids) {
    kind_floor_t* floor = kind_floor_of() ? kind_floor_of()(user) : nullptr;
    auto& reservations = data::dung2_record().reservations;
    for (auto entry = reservations.begin(); entry != reservations.end();) {
        const data::reserve_t& record = entry->second;
        // Kind and action id play no part here, unlike in a release: the owner alone decides, and
        // an empty list lets everything through.
        if (!ids.empty() && std::ranges::find(ids, record.owner_id) == ids.end()) {
            ++entry;
            continue;
        }
        if (floor && record.kind == data::reserve_t::kind_t::floor_objects) {
            remove_reserved_objects(order, *floor, record.parameters[0]);
        } else if (floor && record.kind == data::reserve_t::kind_t::absent_owner) {
            restore_owner(order, *floor, static_cast<gameid::UNIT_ID>(record.owner_id),
                          {record.parameters[0], record.parameters[1]});
        }
        // Erasing hands back the next entry, so the loop must not advance again on this path.
        entry = reservations.erase(entry);
    }
}

// The member template is defined in this source file, so other sources can link only against the
// values of N instantiated here.
template class reserve_t<1>;
template class reserve_t<2>;
template class reserve_t<3>;

} // namespace velmora::battle::logic
