/*
 * Answers whether a race may use a support skill, from a table of who still lacks it. available
 * rebuilds the table through build when the highest level or the sharing of skills has changed,
 * and otherwise reads the kept one.
 */
#include "battle/system/support_table.h"

#include "data/tables/master.h"
#include "data/tables/passive_kinds.h"
#include "store/passives/abilities.h"
#include "store/state/tables.h"

#include <array>

namespace velmora::battle {

namespace {

/// The two player characters.
constexpr std::array<std::int32_t, 2> player_races{10, 20};

/// Support skills are the ids of this class.
constexpr std::uint32_t support_class = 0x13;

bool is_support(std::int32_t id) {
    // The class is the top byte: 0x13000005 passes.
    return static_cast<std::uint32_t>(id) >> 24 == support_class;
}

bool shares_skills() {
    return data::exist_table().size() >= 2;
}

} // namespace

support_table_t::table_t support_table_t::build(std::int32_t max_level) {
    std::map<std::int32_t, std::set<std::int32_t>> learners;
    for (const std::int32_t race : player_races) {
        for (const info::entry_ref_t& ref : info::master_entries_for_level(race, max_level, 0)) {
            if (ref.entry && is_support(ref.entry->id)) {
                learners[ref.entry->id].insert(race);
            }
        }
    }
    // A shared skill is for the race that it names, or for both when it names none.
    data::ability_list_t shared;
    data::valet_passive_bonus(shared, info::passive::shared_ability, max_level, false);
    for (const info::entry_ref_t& ref : shared) {
        if (!ref.entry || !is_support(ref.entry->id)) {
            continue;
        }
        std::set<std::int32_t>& races = learners[ref.entry->id];
        // In the shared list, count carries a race id instead of an amount.
        if (ref.count != 0) {
            races.insert(ref.count);
        } else {
            races.insert(player_races.begin(), player_races.end());
        }
    }
    table_t table;
    for (const auto& [skill, races] : learners) {
        // Indexing creates the entry even when nobody is barred, which marks the skill as known. A
        // skill learned by 10 alone bars 20; race 30 passes.
        std::set<std::int32_t>& barred = table[skill];
        for (const std::int32_t race : player_races) {
            if (!races.contains(race)) {
                barred.insert(race);
            }
        }
    }
    return table;
}

bool support_table_t::available(std::int32_t skill_id, std::int32_t race) {
    const seen_t now{data::pc_level_record().max_level, shares_skills()};
    // seen_ starts empty, so the first call always builds.
    if (seen_ != now) {
        table_ = build(now.max_level);
        seen_ = now;
    }
    // A skill missing from the table is unknown and refused to every race.
    const auto found = table_.find(skill_id);
    return found != table_.end() && !found->second.contains(race);
}

} // namespace velmora::battle
