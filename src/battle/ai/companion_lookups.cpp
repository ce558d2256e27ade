#include "battle/ai/companion_lookups.h"

#include "battle/unit/kinds.h"
#include "data/parameters.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::battle::ai {

namespace {

/// Bit 23 of a skill id marks a variant that shares the parameters of its plain skill.
constexpr std::int32_t skill_id_mask = static_cast<std::int32_t>(0xff7fffffu);

} // namespace

weighted_list_t<const info::unitinf_t*> ids_without(gameid::SKILL_ID skill, gameid::RACE_ID race) {
    const weighted_list_t<const info::unitinf_t*> known =
        collect_known_units(range_table_lookup(skill & skill_id_mask), 0);
    weighted_list_t<const info::unitinf_t*> kept;
    for (const auto& entry : known.entries) {
        if (entry.value->id != race) {
            kept.add(entry.weight, entry.value);
        }
    }
    return kept;
}

bool valet_avalet_value(const unit::valet_unit_t& companion) {
    return data::avalet_table().contains(companion.store_id());
}

} // namespace velmora::battle::ai
