#include "battle/kinds/kind_services.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds.h"
#include "battle/unit/kinds.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"

namespace velmora::battle {
namespace {

/// The ids of the deviltry skills open to the party now.
std::vector<std::int32_t> deviltry_entries() {
    std::vector<std::int32_t> ids;
    if (const auto view = deviltry_view()) {
        for (const info::entry_ref_t& ref : view->entries) {
            if (ref.entry != nullptr) {
                ids.push_back(ref.entry->id);
            }
        }
    }
    return ids;
}

} // namespace

std::int32_t floor_level_step(const system_t& system, bool boss_table) {
    const info::difficultyinf_t* difficulty = system.difficulty();
    if (difficulty == nullptr) {
        return 0;
    }
    const std::int32_t level = system.floor_context.level;
    return info::pick_step_value(level,
                                 boss_table ? difficulty->key_enemy_level_offsets : difficulty->enemy_level_offsets, 0);
}

bool companion_race_on_floor(const system_t& system, std::int32_t race) {
    for (const auto& [id, object] : system.units()) {
        const auto* valet = dynamic_cast<const unit::valet_unit_t*>(object.get());
        if (valet != nullptr && valet->record() != nullptr && valet->record()->id == race) {
            return true;
        }
    }
    return false;
}

void connect_kinds_services() {
    kinds::kind_services_t& services = kinds::kind_services();
    // The hunger that a use sets is the satiety clock that the player's turn start runs on.
    services.set_hunger = [](std::int32_t value) {
        if (system_t* system = system_t::current()) {
            scene_views(*system).tp_counter = value;
        }
    };
    services.deviltry_entries = deviltry_entries;
    services.level_step = [](bool boss_table) {
        const system_t* system = system_t::current();
        return system != nullptr ? floor_level_step(*system, boss_table) : 0;
    };
    services.race_on_floor = [](std::int32_t race) {
        const system_t* system = system_t::current();
        return system != nullptr && companion_race_on_floor(*system, race);
    };
}

} // namespace velmora::battle
