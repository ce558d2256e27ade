/*
 * Makes a carrier lose items of the shared bag: loose ones scatter over the floor and may break,
 * worn ones are knocked to the floor or merely taken off. Only a carrier whose side byte has its
 * lowest bit set is affected. An item bound for the floor first gets a cell, then is placed, and
 * only then leaves the bag, so one that cannot be placed stays there. Landed items are collected
 * and written as floor events, after which the carrier's caches are cleared and the log lines
 * follow. The handlers for worn equipment share is_hit, which remembers its result per carrier.
 */
#include "battle/kinds/item_loss_kinds.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/ai/use_time.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"
#include "store/items/equipment.h"
#include "store/items/item_list.h"
#include "store/items/text.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t guarding_passive = 12;
constexpr std::int32_t drop_mode = 6;
constexpr std::int32_t line_kind = 4;
constexpr std::int32_t trap_event_code = 13;
constexpr std::uint32_t dropped_script_value = 40;

enum message : std::int32_t {
    items_scattered = 109,
    unit_broke = 250,
    units_broke = 251,
    knocked_off = 226,
    taken_off = 233
};

// A unit without a record counts as not fixed.
bool fixed_record(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::inanimate);
}

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

// Valuables are left out even if they have the breakable appearance.
bool breakable(const data::item_record_t& item) {
    return item.info && info::is_item(item.info->kind) && item.info->kind != info::unit_kind_t::valuable &&
           item.info->appearance_id == info::appearance::breakable;
}

std::int32_t wearer_id(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->id : 0;
}

/// Where an item of the record may land, and the search for it.
cell_result_t landing_cell(kind_floor_t& floor, const data::item_record_t& item, cell_t centre, std::int32_t facing) {
    // Reads item.info without a test, so callers must have ruled out null. The kind number travels
    // as mode, and the rule below passes it on to can_place_at.
    const placement_query_t query{
        .mode = static_cast<std::int32_t>(item.info->kind), .size = 1, .extra = item.info->size, .data = item.info};
    const auto rule = [&floor, &item](const placement_query_t& asked, cell_t cell) {
        return floor.can_place_at(*item.info, 1, asked.mode, cell);
    };
    return find_free_cell_near(centre, facing, query, 0, nullptr, rule);
}

act::use_record_t::floor_events_t& floor_events(act::action_t& order, const unit::unit_t& target) {
    // Created on first need and centred on that target's cell. Later calls for the same order get
    // the same record, so the first target's centre stays.
    if (!order.use.floor_events) {
        order.use.floor_events = act::use_record_t::floor_events_t{rect_center(cell_rect(cell_of(target))), {}};
    }
    return *order.use.floor_events;
}

// One landed item. broken is 0 while it is whole, minus the units lost while the object still lies
// there, and plus the units lost once the object is gone; the event code is chosen by that sign.
struct dropped_t {
    std::int32_t broken = 0;
    std::shared_ptr<unit::litem_t> object;
    cell_t cell;
    std::shared_ptr<int> counter;
};

/// Some of the breakable units that landed break: whole stacks vanish, larger ones lose units.
void break_some(kind_floor_t& floor, std::vector<dropped_t>& dropped) {
    // One entry per breakable unit, holding the index of its drop: a stack of 3 at index 0 and a
    // single item at index 1 give 0, 0, 0, 1. Larger stacks are thus hit more often.
    std::vector<std::size_t> units;
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const auto& item = dropped[i].object->item;
        if (breakable(item)) {
            const std::int32_t count = info::is_stackable(item.info->kind) ? std::max(item.stack, 1) : 1;
            units.insert(units.end(), static_cast<std::size_t>(count), i);
        }
    }
    if (units.empty()) {
        return;
    }
    const std::int32_t broken = ai::chance_roll_228(static_cast<std::int32_t>(units.size()));
    if (broken <= 0) {
        return;
    }
    auto& stored = data::dungeon_word(data::dungeon_word_t::roll);
    // The shuffle runs on a copy while the stored word moves one step, so the number of units does
    // not affect the word's later state.
    auto copy = stored;
    stored.discard(1);
    random_shuffle(copy, units);
    // Stops at the smaller of the two counts, so that a roll above the number of units cannot run
    // past the list.
    for (std::size_t k = 0; k < units.size() && k < static_cast<std::size_t>(broken); ++k) {
        dropped_t& entry = dropped[units[k]];
        if (entry.broken > 0) {
            continue;
        }
        // A stack of 3 hit three times: the first two hits bring the stack to 2 and 1 and broken
        // to -1 and -2; the third removes the object and sets broken to 2 + 1 = 3.
        if (entry.object->item.stack > 1) {
            --entry.object->item.stack;
            --entry.broken;
        } else {
            // The entry's shared pointer keeps the object alive after the floor lets go of it; the
            // caller still reads its id and item for the event.
            floor.remove_object(entry.object->id());
            entry.broken = std::abs(entry.broken) + 1;
        }
    }
}

} // namespace

bool drop_items_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& carrier = *target.raw;
    kind_floor_t* floor = kind_floor_of()(carrier);
    // These tests come before the shuffle, so a target that fails them leaves the loot word
    // unmoved.
    if (!floor || subject.hit_grade < 2 || carrier.hp() < 1.0 || fixed_record(carrier) ||
        (side_byte(carrier) & 1u) == 0) {
        return false;
    }
    // A carrier with this passive keeps its items. The hit is lowered to grade 1 only when
    // params[2] is 0; otherwise its grade stays.
    if (carrier.has_passive(guarding_passive)) {
        if (definition->params[2] == 0) {
            subject.hit_grade = 1;
        }
        return false;
    }
    auto& bag = data::edit_item_list(data::item_container_t::items);
    // Indices are shuffled instead of records, so what remains in the bag keeps its order.
    std::vector<std::size_t> order_of(bag.records.size());
    for (std::size_t i = 0; i < order_of.size(); ++i) {
        order_of[i] = i;
    }
    random_shuffle(data::dungeon_word(data::dungeon_word_t::loot), order_of);
    const std::int32_t low = definition->params[0];
    const std::int32_t high = definition->params[1];
    // A number is drawn only if low is below high; otherwise low itself counts. A result below 1
    // lifts the limit, so 0 and 0 try each loose item.
    std::int32_t count = low < high ? random_between(low, high) : low;
    if (count < 1) {
        count = std::numeric_limits<std::int32_t>::max();
    }

    std::vector<dropped_t> dropped;
    for (std::size_t k = 0; k < order_of.size() && count > 0; ++k) {
        const std::size_t index = order_of[k];
        const data::item_record_t item = bag.records[index];
        // Skipped records do not use up the count; only an item that really lands does.
        if (item.is_worn() || !item.info) {
            continue;
        }
        const cell_result_t cell = landing_cell(*floor, item, cell_of(carrier), carrier.dir);
        // An item that finds no room stays in the bag: a crowded floor never empties it.
        if (!cell.found) {
            continue;
        }
        // The same counter goes to place_item and later into the floor event, so both refer to one
        // number.
        auto counter = std::make_shared<int>(0);
        auto object = floor->place_item(item, {cell.x, cell.y}, drop_mode, counter);
        if (!object) {
            continue;
        }
        dropped.push_back({0, object, {cell.x, cell.y}, counter});
        bag.records.erase(bag.records.begin() + static_cast<std::ptrdiff_t>(index));
        // Indices above the erased one move down with their records. With the order 2, 0, 3 and
        // record 2 erased, 3 becomes 2; left alone, it would point past the end of a bag that had
        // four records.
        for (std::size_t& later : order_of) {
            if (later > index) {
                --later;
            }
        }
        --count;
    }
    // Stands outside the test for landed items, so the code is recorded even if nothing was
    // dropped.
    if ((definition->params[2] == 0 || use->trap_source != nullptr) && speaks(carrier) && (order->mark & 1) != 0) {
        subject.records.push_back(trap_event_code);
    }
    if (!dropped.empty()) {
        // Breaking has to come before the events, as each event takes its code and text from the
        // final value of broken.
        break_some(*floor, dropped);
        auto& events = floor_events(*order, carrier);
        for (const auto& entry : dropped) {
            if (entry.broken == 0) {
                events.events.push_back({0, entry.object->id(), entry.cell, entry.counter, false, false, {}});
                continue;
            }
            // The sign has done its work as a marker, and the message needs the plain amount; the
            // number is filled in only for the plural text.
            const std::int32_t broken = std::abs(entry.broken);
            bt_message_t line{bt_text_expand(broken > 1 ? units_broke : unit_broke)};
            put_name_by_text_id(line, entry.object->item.id);
            if (broken > 1) {
                put_number_text(line, broken);
            }
            events.events.push_back({entry.broken > 0 ? 1 : 2, entry.object->id(), entry.cell, entry.counter, false,
                                     false, std::move(line.text)});
        }
        carrier.clear_caches();
        log_line(*order, line_kind, bt_text_expand(items_scattered));
    }
    return true;
}

// Looks at the worn equipment on each call, before the remembered roll. A carrier who no longer
// wears a fitting item therefore gives false even after an earlier hit.
bool drop_or_unequip_t::is_hit(unit_snapshot_t& target) {
    const unit::unit_t& carrier = *target.raw;
    if ((side_byte(carrier) & 1u) == 0) {
        return false;
    }
    const auto& bag = data::item_list(data::item_container_t::items);
    // Bit k stands for equipment slot k: a value of 5 asks for slots 0 and 2.
    const auto slots = static_cast<std::uint32_t>(definition->params[0]);
    bool wears = false;
    for (std::size_t k = 0; k < 3 && !wears; ++k) {
        if ((slots & (1u << k)) == 0) {
            continue;
        }
        const auto index = data::find_equipped_item(bag, wearer_id(carrier), static_cast<data::equipment_slot_t>(k));
        wears = index && data::item_list_state(bag, *index) == data::item_result::ok;
    }
    // A carrier with nothing to lose costs no draw and leaves no entry in the memo.
    if (!wears) {
        return false;
    }
    // The memo holds 0 for a hit and 1 for a miss, hence the comparison with 0. It keeps repeated
    // calls for one carrier from rolling again.
    if (const auto known = hit_memo.find(carrier.id()); known != hit_memo.end()) {
        return known->second == 0;
    }
    const float chance = definition->scale;
    bool hit = false;
    // NaN is named explicitly because it would fail both comparisons and end as a miss; here it
    // counts as certain. Only a chance strictly between 0 and 1 takes a draw.
    if (std::isnan(chance) || chance >= 1.0f) {
        hit = true;
    } else if (chance > 0.0f) {
        // A reference, so the draw moves the stored word itself.
        auto& engine = data::dungeon_word(target.side_code != 0 ? data::dungeon_word_t::chance_foe
                                                                : data::dungeon_word_t::chance_friend);
        hit = chance > uniform_real_53(engine);
    }
    hit_memo[carrier.id()] = hit ? 0 : 1;
    return hit;
}

bool drop_equip_t::before_compute(const snapshots_t& targets) {
    // Only the first target with the side bit is handled. Each way out of this method returns
    // true, even when nothing is knocked off.
    const auto found = std::ranges::find_if(
        targets, [](const unit_snapshot_t* target) { return target->raw && (side_byte(*target->raw) & 1u) != 0; });
    if (found == targets.end() || !is_hit(**found)) {
        return true;
    }
    unit::unit_t& carrier = *(*found)->raw;
    kind_floor_t* floor = kind_floor_of()(carrier);
    if (!floor) {
        return true;
    }
    auto& bag = data::edit_item_list(data::item_container_t::items);
    // With both values at 0 the items land around the carrier; otherwise the cells of the whole
    // grid are tried.
    const bool near = definition->params[1] == 0 && definition->params[2] == 0;

    std::vector<cell_t> candidates;
    const auto build_candidates = [&] {
        if (near) {
            candidates = {cell_of(carrier)};
            return;
        }
        struct weighted_t {
            std::int32_t weight;
            cell_t cell;
        };
        std::vector<weighted_t> cells;
        const floor_grid_t& grid = floor->grid();
        const cell_t own = cell_of(carrier);
        for (std::int32_t y = 1; y < grid.height(); ++y) {
            for (std::int32_t x = 1; x < grid.width(); ++x) {
                // The distance is the larger of the two axis offsets. Rings 1 to 3 weigh 1 to 3,
                // the carrier's own cell 4 and the rest 5, so a cell two across and one down (d =
                // 2) is tried before the own cell.
                const std::int32_t d = std::max(std::abs(x - own.x), std::abs(y - own.y));
                cells.push_back({d == 0 ? 4 : (d <= 3 ? d : 5), {x, y}});
            }
        }
        // The user's own engine, when it has one: a unit of another kind has none, and the list keeps its order.
        if (auto* npc = dynamic_cast<unit::npc_unit_t*>(user->raw)) {
            // A copy, so the unit's own engine does not advance. As the sort comes afterwards, the
            // shuffle can only affect the order among cells of equal weight.
            auto copy = ai_of(*npc).engines[2];
            random_shuffle(copy, cells);
        }
        std::ranges::sort(cells, {}, &weighted_t::weight);
        for (const auto& entry : cells) {
            candidates.push_back(entry.cell);
        }
    };

    struct landed_t {
        std::shared_ptr<unit::litem_t> object;
        cell_t cell;
        std::shared_ptr<int> counter;
    };
    std::vector<landed_t> landed;
    std::vector<std::u16string> lines;
    // Walks backwards, so that erasing record k shifts only records already visited.
    for (std::size_t k = bag.records.size(); k-- > 0;) {
        data::item_record_t& item = bag.records[k];
        // The mask counts kinds from weapon, which is bit 0. is_equipment is tested before the
        // shift, which relies on the kind's offset from weapon. Cursed equipment stays on.
        if (!item.is_worn() || item.owner != wearer_id(carrier) || !item.info || !info::is_equipment(item.info->kind) ||
            item.is_cursed() ||
            (static_cast<std::uint32_t>(definition->params[0]) &
             (1u << (static_cast<std::int32_t>(item.info->kind) -
                     static_cast<std::int32_t>(info::unit_kind_t::weapon)))) == 0) {
            continue;
        }
        // Built only once an item qualifies. In near mode the erase at the end of the loop empties
        // the list when an item lands on the carrier's own cell; the next item then rebuilds it
        // with the same centre.
        if (candidates.empty()) {
            build_candidates();
        }
        std::optional<cell_t> chosen;
        if (near) {
            // The search is given the user's direction here, while drop_items_t passes the
            // carrier's.
            const cell_result_t cell = landing_cell(*floor, item, candidates.front(), user->raw->dir);
            if (cell.found) {
                chosen = cell_t{cell.x, cell.y};
            }
        } else {
            for (const cell_t cell : candidates) {
                if (floor->can_place_at(*item.info, 1, static_cast<std::int32_t>(item.info->kind), cell)) {
                    chosen = cell;
                    break;
                }
            }
        }
        if (!chosen) {
            continue;
        }
        // Comes before place_item, so that the record handed to the floor is no longer worn.
        data::unequip_item(item);
        auto counter = std::make_shared<int>(0);
        auto object = floor->place_item(item, *chosen, drop_mode, counter);
        if (!object) {
            continue;
        }
        // The text has to be made before the erase below, after which item no longer refers to
        // this record.
        bt_message_t line{bt_text_expand(knocked_off)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item));
        lines.push_back(std::move(line.text));
        landed.push_back({object, *chosen, counter});
        bag.records.erase(bag.records.begin() + static_cast<std::ptrdiff_t>(k));
        // Takes the used cell out of the list, so that the next item of this use tries other
        // cells.
        std::erase(candidates, *chosen);
    }
    if (!landed.empty()) {
        auto& events = floor_events(*order, carrier);
        for (const auto& entry : landed) {
            events.events.push_back({0, entry.object->id(), entry.cell, entry.counter, true, true, {}});
        }
        carrier.clear_caches();
        for (auto& line : lines) {
            log_line(*order, line_kind, std::move(line));
        }
        // Set only if at least one item landed.
        data::set_ivalue(dropped_script_value, 1);
    }
    return true;
}

bool unequip_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& carrier = *target.raw;
    // The hit grade is tested first, so a weaker hit never spends a roll in is_hit.
    if (subject.hit_grade < 2 || !is_hit(target) || (side_byte(carrier) & 1u) == 0) {
        return false;
    }
    auto& bag = data::edit_item_list(data::item_container_t::items);
    std::vector<std::u16string> lines;
    for (std::size_t k = 0; k < 3; ++k) {
        if ((static_cast<std::uint32_t>(definition->params[0]) & (1u << k)) == 0) {
            continue;
        }
        const auto index = data::find_equipped_item(bag, wearer_id(carrier), static_cast<data::equipment_slot_t>(k));
        if (!index || data::item_list_state(bag, *index) != data::item_result::ok) {
            continue;
        }
        data::item_record_t& item = bag.records[*index];
        // Read while the item is still worn; the lines wait in a list until the caches are
        // cleared.
        bt_message_t line{bt_text_expand(taken_off)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item));
        lines.push_back(std::move(line.text));
        // The record stays in the bag and nothing is erased, so the indices hold for the remaining
        // slots.
        data::unequip_item(item);
    }
    if (lines.empty()) {
        return false;
    }
    carrier.clear_caches();
    for (auto& line : lines) {
        log_line(*order, line_kind, std::move(line));
    }
    return true;
}

// Repeats the checks for hit points and the side bit from drop_items_t::apply and then only looks
// at the bag: one loose item with info is enough. Whether it finds room on the floor is settled in
// apply.
usefulness_t drop_items_useful(const unit::unit_t&, const unit::unit_t& target) {
    if (target.hp() < 1.0 || target.is_inanimate() || (side_byte(target) & 1u) == 0) {
        return usefulness_t::useless;
    }
    const auto& bag = data::item_list(data::item_container_t::items).records;
    const bool any = std::ranges::any_of(bag, [](const auto& item) { return !item.is_worn() && item.info; });
    return any ? usefulness_t::useful : usefulness_t::useless;
}

} // namespace velmora::battle::logic
