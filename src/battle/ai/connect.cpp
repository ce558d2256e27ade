#include "battle/ai/connect.h"

#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/unit.h"
#include "klib/kdl_value.h"
#include "platform/os/clock.h"
#include "store/passives/parameters.h"
#include "store/rules/chances.h"
#include "store/state/tables.h"

namespace velmora::battle::ai {

namespace {

constexpr std::int32_t carried_item_chance_cell = 127;

/// A new enemy carries an item of btConfig's first list with the chance of btConfig 127, both drawn on the battle's
/// item engine, which makes the floor's other item draws.
void roll_carried_item(unit::enemy_unit_t& enemy) {
    system_t* system = enemy.main();
    if (system == nullptr) {
        return;
    }
    Xorshift::xorshift_t<64>& engine = system->item_rng;
    if (!random_bool_p(engine, config_double_or(carried_item_chance_cell, 0.0))) {
        return;
    }
    const std::int32_t id = data::pick_config_weighted(false, engine);
    if (const info::unitinf_t* race = id != 0 ? info::find_unitinf(id) : nullptr) {
        enemy.carry_item(unit::carried_item_of(*race));
    }
}

} // namespace

void connect_battle_rules() {
    unit::unit_hooks_t& units = unit::unit_hooks();
    units.save_pc = logic::save_pc_controller;
    units.save_ai = logic::save_controller;
    units.make_controllers = [](unit::unit_params_t& params, const kdl_value_t& object) {
        if (const kdl_value_t& pc = object["pc"]; pc.is_array()) {
            params.pc = logic::restore_pc_controller(pc);
        }
        if (const kdl_value_t& ai = object["ai"]; ai.is_array()) {
            params.ai = logic::restore_ai_controller(ai, os::clock_seconds());
        }
    };
    units.make_controller = [](unit::unit_t& player) { (void)logic::pc_of(player); };
    units.roll_carried_item = roll_carried_item;
    // What the player's worn equipment adds to a base block, with the bonuses of matching sets.
    units.equipment_stats = [](const unit::stat_block_t& base, gameid::RACE_ID race) {
        return data::passive_value_sum(base, race, data::item_list(data::item_container_t::items));
    };
    // A hidden enemy looks like the unit that its controller picked from its passive-84 ranges, once and for good.
    turn::turn_hooks().disguise = [](unit::unit_t& enemy) -> gameid::UNIT_ID {
        logic::ai_t& ai = logic::ai_of(enemy);
        if (!ai.pick) {
            ai.pick = std::make_unique<logic::unit_pick_t>(logic::make_unit_pick(enemy));
        }
        return ai.pick->unit_id;
    };
}

} // namespace velmora::battle::ai
