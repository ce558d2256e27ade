/*
 * Decides which ids can drop on a floor, and with what weight. The functions that gather drops
 * name an id class and go through fixed_drops() or random_drops(), which filter the records that
 * drop_records_in_force() merges from two tables. The dungeon selectors choose one table and also
 * decide which records of the difficulty's table are enabled, so the same arguments can give other
 * results once the selectors change. Fixed drops depend on a record's floor steps, random ones on
 * its interpolated rate.
 */
#include "data/tables/drops.h"

#include "data/game_id.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace velmora::info {
namespace {

/// The id class that a list takes; none stands for all the classes that have no list of their own.
using wanted_class_t = std::optional<std::uint8_t>;

constexpr std::array classes_with_lists{id_class::unit, id_class::trap, id_class::neutral_drop, id_class::negative_drop,
                                        id_class::positive_drop};

bool is_in_class(std::int32_t id, wanted_class_t wanted) {
    // Without a wanted class, a negative id is refused before its class is looked at, and any
    // other id passes only if its class has no list of its own.
    return wanted ? id_class_of(id) == *wanted
                  : id >= 0 && std::ranges::count(classes_with_lists, id_class_of(id)) == 0;
}

std::uint8_t class_of_sign(std::int32_t sign) {
    if (sign == 0) {
        return id_class::neutral_drop;
    }
    return sign < 0 ? id_class::negative_drop : id_class::positive_drop;
}

/// set_dungeon_mode() keeps the level of these modes within 1 to 3.
drop_mode_t drop_mode_of(const dungeon_selectors_t& selectors) {
    if (selectors.mode == dungeon_mode::kaerazu) {
        return selectors.level == 1 ? drop_mode_t::kaerazu_first_level : drop_mode_t::kaerazu_later_levels;
    }
    return selectors.mode == dungeon_mode::kodoku ? drop_mode_t::kodoku : drop_mode_t::normal;
}

drop_ids_t fixed_drops(std::int32_t x, std::int32_t difficulty, wanted_class_t wanted) {
    drop_ids_t ids;
    for (const droppedinf_t* record : drop_records_in_force(difficulty)) {
        if (is_in_class(record->id, wanted) && record->is_fixed_at(x)) {
            ids.push_back(record->id);
        }
    }
    return ids;
}

drop_weights_t random_drops(std::int32_t x, std::int32_t difficulty, wanted_class_t wanted) {
    drop_weights_t list;
    for (const droppedinf_t* record : drop_records_in_force(difficulty)) {
        // Records with a rate of 0 stay out, so the list is empty when nothing can drop at x.
        if (const double rate = interpolate_rate(*record, x); rate > 0 && is_in_class(record->id, wanted)) {
            list.add(rate, record->id);
        }
    }
    return list;
}

} // namespace

bool droppedinf_t::is_fixed_at(std::int32_t x) const {
    // With first 2, last 10 and step 3, the floors are 2, 5 and 8. A step of 0 means no fixed
    // drop, and testing it first keeps the remainder from dividing by zero.
    return first <= x && x <= last && step != 0 && (x - first) % step == 0;
}

bool droppedinf_t::is_enabled(const dungeon_selectors_t& selectors) const {
    return modes.has(drop_mode_of(selectors));
}

drop_table_t& drop_table_by_mode() {
    switch (drop_mode_of(dungeon_selectors())) {
    case drop_mode_t::kaerazu_first_level: return kaerazu_first_drops;
    case drop_mode_t::kaerazu_later_levels: return kaerazu_later_drops;
    case drop_mode_t::kodoku: return kodoku_drops;
    default: return normal_dungeon_drops;
    }
}

drop_table_t& drop_table_by_difficulty(std::int32_t difficulty) {
    // One step either way shares the easy table. The content is balanced for that, so the hard table lies unused.
    switch (difficulty) {
    case 0: return normal_drops;
    case -1:
    case 1: return easy_drops;
    // Difficulty 2 and above reads the nightmare table, -2 and below the very easy one.
    default: return difficulty < 0 ? very_easy_drops : nightmare_drops;
    }
}

const droppedinf_t* drop_table_find_by_mode(std::int32_t id) {
    return drop_table_by_mode().find(id);
}

// The modes are not tested here, so the record found may be one that is disabled in the current
// dungeon.
const droppedinf_t* drop_table_find_by_difficulty(std::int32_t id, std::int32_t difficulty) {
    return drop_table_by_difficulty(difficulty).find(id);
}

double interpolate_rate(const droppedinf_t& record, std::int32_t x) {
    for (const rate_row_t& row : record.rates) {
        if (row.from <= x && x <= row.to) {
            // The first row that contains x decides. A row from 1 to 5 with rates 10 to 30 gives t
            // = 0.25 at x = 2, so 15 percent, returned as 0.15. A row for a single floor takes
            // rate_at_to, which avoids dividing by zero.
            const double t = row.from == row.to ? 1 : static_cast<double>(x - row.from) / (row.to - row.from);
            const double percent = row.rate_at_from + (row.rate_at_to - row.rate_at_from) * t;
            return std::max(0.0, percent / 100);
        }
    }
    return 0;
}

// The pointers refer to the tables' own records and own nothing.
std::vector<const droppedinf_t*> drop_records_in_force(std::int32_t difficulty) {
    std::vector<const droppedinf_t*> records;
    std::unordered_set<std::int32_t> replaced;
    for (const droppedinf_t& record : drop_table_by_difficulty(difficulty).records()) {
        if (record.is_enabled(dungeon_selectors())) {
            records.push_back(&record);
            // An enabled record hides the mode's record of the same id even on floors where it
            // drops nothing itself, since x is tested only by the callers.
            replaced.insert(record.id);
        }
    }
    for (const droppedinf_t& record : drop_table_by_mode().records()) {
        if (!replaced.contains(record.id)) {
            records.push_back(&record);
        }
    }
    return records;
}

void visit_drops_class0(std::int32_t x, std::int32_t difficulty, drop_ids_t& ids) {
    const drop_ids_t units = fixed_drops(x, difficulty, id_class::unit);
    ids.insert(ids.end(), units.begin(), units.end());
}

drop_ids_t collect_drops(std::int32_t x, std::int32_t difficulty) {
    return fixed_drops(x, difficulty, id_class::trap);
}

drop_ids_t collect_drops_by_sign(std::int32_t x, std::int32_t difficulty, std::int32_t sign) {
    return fixed_drops(x, difficulty, class_of_sign(sign));
}

drop_ids_t collect_other_drops(std::int32_t x, std::int32_t difficulty) {
    return fixed_drops(x, difficulty, std::nullopt);
}

drop_weights_t build_drop_list_class0(std::int32_t x, std::int32_t difficulty) {
    return random_drops(x, difficulty, id_class::unit);
}

drop_weights_t build_drop_list_class1(std::int32_t x, std::int32_t difficulty) {
    return random_drops(x, difficulty, id_class::trap);
}

drop_weights_t collect_drop_weights(std::int32_t x, std::int32_t difficulty, std::int32_t sign) {
    return random_drops(x, difficulty, class_of_sign(sign));
}

drop_weights_t build_drop_list(std::int32_t x, std::int32_t difficulty) {
    return random_drops(x, difficulty, std::nullopt);
}

} // namespace velmora::info
