/*
 * Selects the party's passive records that grant a skill at a given level, and hands them out as a
 * list or as a map by skill and race. Both forms share one filter, which finds nothing while the
 * exist table has fewer than two entries. The results point to the records' own ability entries,
 * so they rely on the passive table staying in place.
 */
#include "store/passives/abilities.h"

#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "platform/math/convert.h"
#include "store/state/tables.h"

namespace velmora::data {
namespace {

using info::passiveinf_t;

/// In place of a race, it takes a record out of the lists.
constexpr std::int32_t no_race = 0x7fff;

std::int32_t race_of(const passiveinf_t& record) {
    return record.params[3];
}

// The level range is half open: with from 10 and to 20, a skill is there at levels 10 to 19.
void for_each_ability(std::int32_t kind, std::int32_t level, auto&& visit) {
    if (exist_table().size() < 2) {
        return;
    }
    for (const passiveinf_t& record : info::find_passives(info::passive_set::party)) {
        const info::ranged_entry_t& ability = record.ability;
        if (record.kind == kind && ability.id != 0 && ability.from <= level && level < ability.to) {
            visit(record);
        }
    }
}

// A combined_ability record can also be taken out through its amount, which is read only for that
// kind.
bool has_its_races(const passiveinf_t& record) {
    return race_of(record) != no_race &&
           (record.kind != info::passive::combined_ability || math::to_int(record.amount()) != no_race);
}

} // namespace

void valet_passive_bonus(ability_list_t& list, std::int32_t kind, std::int32_t level, bool enabled) {
    for_each_ability(kind, level, [&](const passiveinf_t& record) {
        if (has_its_races(record)) {
            list.push_back({&record.ability, race_of(record), enabled});
        }
    });
}

void apply_level_abilities(ability_map_t& map, std::int32_t level) {
    for_each_ability(info::passive::shared_ability, level, [&](const passiveinf_t& record) {
        if (has_its_races(record)) {
            map[record.ability.id].emplace(race_of(record), &record.ability);
        }
    });
}

bool has_not_in_set(const ability_map_t& map, std::int32_t skill_id, std::int32_t race_id) {
    const auto races = map.find(skill_id);
    return skill_id != 0 && race_id != 0 && races != map.end() && !races->second.contains(race_id);
}

} // namespace velmora::data
