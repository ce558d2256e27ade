/*
 * Connects hook tables to the running battle: the satiety counter, the deviltry entries, the
 * floor's level offset, the companions present and a redraw of condition marks. The kind-service
 * lambdas look up the current system on each call, so they can be installed before a battle
 * exists, and they answer 0, false or nothing without one. The io and debug hooks are handed a
 * system by their caller instead. The passive refresh first builds its orders, then runs them
 * through that system's facade.
 */
#include "battle/act/order.h"
#include "battle/act/value_orders.h"
#include "battle/kinds/kind_services.h"
#include "battle/system/debug_commands.h"
#include "battle/system/io_hooks.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "interface/interface.h"

namespace velmora::battle {
namespace {

/// The ids of the deviltry skills open to the party now.
std::vector<std::int32_t> deviltry_entries() {
    std::vector<std::int32_t> ids;
    // Without a view the list stays empty; references with a null entry are skipped, so the ids
    // can be fewer than the view's entries.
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

// The shared passive cache and each unit's own caches are dropped before its marks are gathered,
// so the marks are not built on values cached earlier. The player goes first and is skipped in the
// loop, which gives it one order even if the system's units include it.
act::order_list_t passive_refresh_orders(system_t& system) {
    unit::unit_t::reset_passive_set_cache();
    std::vector<std::shared_ptr<unit::unit_t>> units;
    const std::shared_ptr<unit::player_unit_t> player = system.player();
    if (player) {
        units.push_back(player);
    }
    for (const auto& [id, object] : system.units()) {
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object); unit && unit != player) {
            units.push_back(std::move(unit));
        }
    }
    act::order_list_t orders;
    for (const auto& unit : units) {
        unit->clear_caches();
        auto shown = std::make_shared<act::actor_condition_t>(unit->id());
        turn::turn_hooks().condition_marks(*unit, shown->icons, shown->auras);
        orders.push_back(std::move(shown));
    }
    return orders;
}

// The floor's level selects the step, from the key enemies' offsets when boss_table is set. With
// no difficulty the result is 0, which leaves a level unchanged when added.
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
        // The match is on the record's id, not the map key; objects of other types and valets
        // without a record are passed over.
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
    io_hooks().deviltry_entries = [](system_t&) {
        const auto view = deviltry_view();
        // The list is returned by value, because the local view ends with this call.
        return view ? view->entries : data::ability_list_t{};
    };
    debug_command_hooks().refresh_passives = [](system_t& system) {
        const act::order_list_t orders = passive_refresh_orders(system);
        if (!orders.empty()) {
            act::run_orders(system.facade(), orders);
        }
    };
    services.race_on_floor = [](std::int32_t race) {
        const system_t* system = system_t::current();
        return system != nullptr && companion_race_on_floor(*system, race);
    };
}

} // namespace velmora::battle
