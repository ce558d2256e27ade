/*
 * Answers questions about one passive kind by walking up to three sources in a fixed order: the
 * map, the timed list and the floor's conditions. Counting functions let the walk run to its end
 * and total by record or by first parameter, while passive_any() stops it at the first accepted
 * record. Only passive_query() and passive_any() fill in the current player's timed list by
 * themselves.
 */
#include "store/passives/queries.h"

#include "store/passives/holders.h"
#include "store/state/derived.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::data {
namespace {

using info::passiveinf_t;

// Must stay in ascending order for the binary search in is_item_passive_kind().
constexpr std::int32_t kinds_with_target[] = {2, 3, 22, 23, 32, 50, 55, 56, 62, 63, 95};

const timed_passive_map* timed_list_for(const passive_map_t& map, const timed_passive_map* given) {
    // The map is known by its address, not its content, so a copy of the current player's map
    // brings no timed list.
    const bool of_player = &map == passive_cache().current_player.get();
    return !given && of_player && has_status_record() ? &status_data().timed : given;
}

/// Calls visit(record, count) until it answers true.
bool visit_records(std::int32_t kind, const passive_map_t& map, const timed_passive_map* timed,
                   const append_conditions_t* appended, auto&& visit) {
    for (const passive_entry_t& entry : map) {
        if (entry.kind == kind && visit(*entry.passive.record, entry.count)) {
            return true;
        }
    }
    if (timed) {
        for (const timed_passive_t& entry : *timed) {
            // Timed and floor entries without a record are skipped, and the others count once
            // each; map entries must have a record.
            if (entry.kind == kind && entry.passive.record && visit(*entry.passive.record, 1u)) {
                return true;
            }
        }
    }
    if (appended) {
        const auto [first, last] = appended->equal_range(kind);
        return std::any_of(first, last, [&](const auto& entry) { return entry.second && visit(*entry.second, 1u); });
    }
    return false;
}

void add_count(std::int32_t& sum, std::uint32_t count) {
    // Unsigned arithmetic makes an overflow wrap, where signed addition would be undefined:
    // 2147483647 plus 1 gives -2147483648.
    sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) + count);
}

passive_counts_t count_records(std::int32_t kind, const passive_map_t& map, const timed_passive_map* timed,
                               const append_conditions_t* appended) {
    passive_counts_t counts;
    visit_records(kind, map, timed, appended, [&](const passiveinf_t& record, std::uint32_t count) {
        // The same record from several sources shares one key: count 2 in the map and one timed
        // entry make 3.
        add_count(counts[&record], count);
        return false;
    });
    return counts;
}

} // namespace

bool passive_map_contains(std::int32_t kind, const passive_map_t& map) {
    return std::ranges::find(map, kind, &passive_entry_t::kind) != map.end();
}

bool passive_in_either(std::int32_t kind, const passive_map_t& map, const timed_passive_map& timed) {
    return passive_map_contains(kind, map) || std::ranges::find(timed, kind, &timed_passive_t::kind) != timed.end();
}

passive_sums_t passive_map_sum_by_kind(std::int32_t kind, const passive_map_t& map) {
    passive_sums_t sums;
    visit_records(kind, map, nullptr, nullptr, [&](const passiveinf_t& record, std::uint32_t count) {
        add_count(sums[record.params[0]], count);
        return false;
    });
    return sums;
}

passive_sums_t item_passive_sums(const item_record_t& item, std::int32_t kind, std::int32_t unit_id, bool all) {
    return passive_map_sum_by_kind(kind, passive_map_build(item, unit_id, all));
}

bool is_item_passive_kind(std::int32_t kind) {
    return std::ranges::binary_search(kinds_with_target, kind);
}

passive_counts_t passive_records(std::int32_t kind, const passive_map_t& map) {
    return count_records(kind, map, nullptr, nullptr);
}

passive_counts_t passive_records_with(std::int32_t kind, const passive_map_t& map, const timed_passive_map& timed) {
    return count_records(kind, map, &timed, nullptr);
}

passive_counts_t passive_query(std::int32_t kind, const passive_map_t& map, const timed_passive_map* timed,
                               const append_conditions_t* appended) {
    return count_records(kind, map, timed_list_for(map, timed), appended);
}

bool passive_any(std::int32_t kind, const passive_map_t& map, const timed_passive_map* timed,
                 const append_conditions_t* appended, const passive_filter_t& filter) {
    const auto offer = [&](const passiveinf_t& record, std::uint32_t count) {
        // With count 3 the filter is asked up to three times, so one whose answers vary gets three
        // chances.
        for (; count > 0; --count) {
            if (filter(record)) {
                return true;
            }
        }
        return false;
    };
    return visit_records(kind, map, timed_list_for(map, timed), appended, offer);
}

bool signs_match(const worn_ids_t& requirements, const worn_ids_t& values) {
    // Requirements {101, 0, -7} accept weapon 101 with any protector and any accessory but 7, an
    // empty slot included. The 64-bit parameters keep the negation of the lowest 32-bit id from
    // overflowing.
    return std::ranges::equal(requirements, values, [](std::int64_t required, std::int64_t value) {
        return required == 0 || (required > 0 ? value == required : value != -required);
    });
}

} // namespace velmora::data
