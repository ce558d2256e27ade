/*
 * Counts down, removes and moves the entries of a timed passive list. The removals go through one
 * loop, which notes the ids held beforehand as soon as the first entry is about to leave, so that
 * callers can compare old and new. Every removal except the transfer also drops entries that have
 * no record.
 */
#include "store/passives/timed.h"

#include <algorithm>

namespace velmora::data {
namespace {

using info::condition_flag_t;

/// A little below 0, so that rounding cannot cost an entry its last turn.
constexpr double end_of_turns = -0.1;
constexpr std::int32_t never_halved_condition = 0x24000004;

void sort_distinct(condition_ids_t& ids) {
    // unique() removes only adjacent duplicates, so the sort has to come first.
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
}

/// Asks once about each entry, in order. The question may change the entry.
timed_change_t take_out(timed_passive_map& list, auto&& goes) {
    timed_change_t change;
    for (auto entry = list.begin(); entry != list.end();) {
        if (!goes(*entry)) {
            ++entry;
            continue;
        }
        if (!change.changed) {
            // Taken before the first erase, and only then, so the ids include every entry that
            // leaves.
            change = {true, timed_passive_ids(list)};
        }
        entry = list.erase(entry);
    }
    return change;
}

timed_change_t trim(timed_passive_map& list, auto&& ends) {
    // The record test comes first, so `ends` may dereference the record.
    return take_out(list, [&](timed_passive_t& entry) { return !entry.passive.record || ends(entry); });
}

bool runs_out(timed_passive_t& entry, double turns) {
    entry.remaining -= turns;
    // At one turn per count, an entry with 2 turns goes to 1, then 0, and ends on the third count
    // at -1.
    return entry.remaining < end_of_turns;
}

bool stands_still(const info::conditioninf_t& condition, const countdown_t& countdown) {
    return condition.has(condition_flag_t::fixed_duration) ||
           (countdown.hold && condition.has(condition_flag_t::can_be_held));
}

double countdown_rate(const info::conditioninf_t& condition, const countdown_t& countdown) {
    double rate = 1;
    for (const auto& [record, count] : countdown.recovery) {
        if (record->params[0] == condition.id) {
            rate += count * double{record->amount()};
        }
    }
    // Halving comes last: a matching record of amount 1 counted twice gives 1 + 2 = 3, and halved
    // 1.5.
    return countdown.halve && condition.id != never_halved_condition ? rate / 2 : rate;
}

} // namespace

condition_ids_t timed_passive_ids(const timed_passive_map& list) {
    condition_ids_t ids;
    ids.reserve(list.size());
    for (const timed_passive_t& entry : list) {
        ids.push_back(entry.passive.id);
    }
    sort_distinct(ids);
    return ids;
}

timed_change_t advance_timed_passives(timed_passive_map& list, const countdown_t& countdown, condition_ids_t* ended) {
    timed_change_t change = trim(list, [&](timed_passive_t& entry) {
        const info::conditioninf_t* const condition = entry.condition;
        if (!condition) {
            return runs_out(entry, 1);
        }
        // runs_out() subtracts turns, so the standstill test must come first to leave a held
        // entry's time as it is.
        if (stands_still(*condition, countdown) || !runs_out(entry, countdown_rate(*condition, countdown))) {
            return false;
        }
        if (ended && condition->has(condition_flag_t::can_be_held)) {
            ended->push_back(condition->id);
        }
        return true;
    });
    if (ended) {
        // Ids that the caller already had in the list are kept and sorted in with the new ones.
        sort_distinct(*ended);
    }
    return change;
}

timed_change_t tick_timed_passives_of(timed_passive_map& list, std::int32_t id) {
    // The id is compared first, so that other entries lose no turn.
    return trim(list, [id](timed_passive_t& entry) { return entry.passive.record->id == id && runs_out(entry, 1); });
}

timed_change_t remove_timed_passives(timed_passive_map& list, std::int32_t id) {
    return trim(list, [id](const timed_passive_t& entry) { return entry.passive.record->id == id; });
}

timed_change_t drop_flagged_timed_passives(timed_passive_map& list) {
    return trim(
        list, [](const timed_passive_t& entry) { return entry.passive.record->has(info::passive_flag_t::cleansable); });
}

timed_change_t drop_unheld_timed_passives(timed_passive_map& list) {
    return trim(list, [](const timed_passive_t& entry) {
        return !entry.condition || !entry.condition->has(condition_flag_t::kept);
    });
}

timed_transfer_t transfer_timed_passives(timed_passive_map& source, timed_passive_map& target, bool to_companion) {
    timed_passive_map moving;
    timed_change_t change = take_out(source, [&](const timed_passive_t& entry) {
        const bool moves = entry.condition && entry.condition->has(condition_flag_t::transferable) &&
                           !(to_companion && entry.condition->has(condition_flag_t::spares_companions));
        if (moves) {
            moving.push_back(entry);
        }
        return moves;
    });
    if (!change.changed) {
        return {};
    }
    // The target's ids are read before the insertion, so both lists are reported as they were.
    // Entries are appended with their remaining turns, even beside one of the same id.
    timed_transfer_t transfer{std::move(change.ids_before), timed_passive_ids(target), true};
    target.insert(target.end(), moving.begin(), moving.end());
    return transfer;
}

} // namespace velmora::data
