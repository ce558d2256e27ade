/*
 * Adds, copies, wears down and removes the timed entries of a unit's condition table. The
 * functions that take a unit first look through the read-only `conditions()` and return an empty
 * change when there is nothing to do. Otherwise they note the ids present, and only then ask for
 * `conditions_for_update()`, because asking for it can already mark the unit as changed.
 */
#include "battle/unit/conditions.h"

#include "data/tables/condition.h"
#include "data/tables/passive.h"

#include <algorithm>

namespace velmora::battle::unit {

namespace {

constexpr gameid::CONDITION_ID worn_condition = 0x24000015;
// An entry of strength 1 drops to 0 at the first wear and stays, then drops to -1 at the second
// and goes. The margin below zero keeps an entry that rounding leaves a hair under 0.
constexpr double worn_out_below = -0.1;

condition_change_t report_before(const data::timed_passive_map& table) {
    return {true, data::timed_passive_ids(table)};
}

// `remove` runs twice, first over the view and then over the table for changing, so it must give
// the same answer for the same entry both times.
template <class Remove>
condition_change_t remove_if(unit_t& unit, Remove&& remove) {
    const data::timed_passive_map& view = unit.conditions();
    if (std::none_of(view.begin(), view.end(), remove)) {
        return {};
    }
    // The ids are taken before the erase, since the view may be the very table that is about to
    // shrink.
    condition_change_t change = report_before(view);
    std::erase_if(unit.conditions_for_update(), remove);
    return change;
}

} // namespace

void insert_condition_entry(data::timed_passive_map& table, const info::conditioninf_t* origin,
                            const info::passiveinf_t& row, double strength) {
    if (table.size() >= table.max_size()) {
        throw std::length_error("condition table");
    }
    table.push_back({row.kind, {row.id, row.serial, &row}, origin, strength});
    const auto same_key = [&](const data::timed_passive_t& entry) { return entry.kind == row.kind; };
    // The new entry is already counted, so fewer than two means that it is the only one of its
    // kind.
    if (std::count_if(table.begin(), table.end(), same_key) < 2) {
        return;
    }
    const data::timed_passive_t* strongest = nullptr;
    for (const data::timed_passive_t& entry : table) {
        // Entries of the same kind from another origin are left alone. With 3 remaining from this
        // origin, a new 5 replaces it, while a new 2 is itself dropped; on a tie the earlier entry
        // stays.
        if (same_key(entry) && entry.condition == origin && (!strongest || entry.remaining > strongest->remaining)) {
            strongest = &entry;
        }
    }
    if (!strongest) {
        return;
    }
    // Copied by value because the erase below would leave `strongest` pointing at a moved or
    // removed entry. The kept entry ends up last in the table.
    const data::timed_passive_t kept = *strongest;
    std::erase_if(table,
                  [&](const data::timed_passive_t& entry) { return same_key(entry) && entry.condition == origin; });
    table.push_back(kept);
}

condition_change_t apply_condition_rows(unit_t& unit, const info::conditioninf_t& condition, double strength) {
    const auto rows = info::find_passives(condition.id);
    if (rows.empty()) {
        return {};
    }
    // A change is reported from here on, even if stronger entries already there win over every
    // row.
    condition_change_t change = report_before(unit.conditions());
    data::timed_passive_map& table = unit.conditions_for_update();
    for (const info::passiveinf_t& row : rows) {
        insert_condition_entry(table, &condition, row, strength);
    }
    return change;
}

condition_change_t copy_flagged_conditions(unit_t& target, const unit_t& source, bool to_friends, bool to_foes) {
    // Gathered in a list of its own first, because source and target may share one table and
    // inserting while walking it would break the loop.
    std::vector<data::timed_passive_t> copied;
    for (const data::timed_passive_t& entry : source.conditions()) {
        // Both pointers are followed further down, so an entry lacking either cannot be copied.
        if (!entry.passive.record || !entry.condition) {
            continue;
        }
        if ((to_friends && entry.condition->has(info::condition_flag_t::copied_to_friends)) ||
            (to_foes && entry.condition->has(info::condition_flag_t::copied_to_foes))) {
            copied.push_back(entry);
        }
    }
    if (copied.empty()) {
        return {};
    }
    condition_change_t change = report_before(target.conditions());
    data::timed_passive_map& table = target.conditions_for_update();
    for (const data::timed_passive_t& entry : copied) {
        // The copy starts with what the source has left, not with the strength it was first
        // granted.
        insert_condition_entry(table, entry.condition, *entry.passive.record, entry.remaining);
    }
    return change;
}

condition_change_t clear_conditions(unit_t& unit) {
    return remove_if(unit, [](const data::timed_passive_t&) { return true; });
}

// An entry without a passive record has no flag to test and is removed as well.
condition_change_t remove_cleansable_conditions(unit_t& unit) {
    return remove_if(unit, [](const data::timed_passive_t& entry) {
        return !entry.passive.record || entry.passive.record->has(info::passive_flag_t::cleansable);
    });
}

condition_change_t remove_conditions_from(unit_t& unit, gameid::CONDITION_ID id) {
    return remove_if(
        unit, [&](const data::timed_passive_t& entry) { return !entry.passive.record || entry.passive.id == id; });
}

condition_change_t wear_down_condition(unit_t& unit) {
    const data::timed_passive_map& view = unit.conditions();
    const bool any = std::any_of(view.begin(), view.end(), [](const data::timed_passive_t& entry) {
        return !entry.passive.record || entry.passive.id == worn_condition;
    });
    if (!any) {
        return {};
    }
    condition_change_t change = report_before(view);
    data::timed_passive_map& table = unit.conditions_for_update();
    // Worn first, then removed: a removal test must not change what it tests.
    for (data::timed_passive_t& entry : table) {
        if (entry.passive.record && entry.passive.id == worn_condition) {
            entry.remaining -= 1.0;
        }
    }
    std::erase_if(table, [](const data::timed_passive_t& entry) {
        return !entry.passive.record || (entry.passive.id == worn_condition && entry.remaining < worn_out_below);
    });
    return change;
}

} // namespace velmora::battle::unit
