/*
 * Fills the hook tables through which units and skill resolution reach the battle scene, so that
 * they need not know its types. Hooks that start from a unit go through its main(), and those that
 * start from a floor run use it directly. Each assignment replaces what the same hook held before.
 */
#include "battle/system/scene_connections.h"

#include "battle/resolve/hooks.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/passive.h"
#include "interface/interface.h"

namespace velmora::battle {

namespace {

constexpr gameid::CONDITION_ID silence_condition = 0x2400002f;

void connect_units(unit::unit_hooks_t& hooks) {
    hooks.find_unit = [](system_t* system, gameid::UNIT_ID id) {
        // A unit may ask before it belongs to a scene, so a null system answers null.
        return system != nullptr ? system->find_unit(id) : nullptr;
    };
    hooks.find_player = [](system_t* system) -> std::shared_ptr<unit::unit_t> {
        return system != nullptr ? system->player() : nullptr;
    };
    hooks.facade = [](system_t& system) { return &system.facade(); };
    // While the floor is silent, every unit carries the passives of the silence condition.
    hooks.append_set = [](system_t* system) {
        // The set is built anew on each call and is empty unless the floor is silent. Its entries
        // hold the addresses of the passive records, not copies.
        data::append_conditions_t set;
        if (system != nullptr && system->global_state().anacoustic) {
            for (const info::passiveinf_t& record : info::find_passives(silence_condition)) {
                set.emplace(record.kind, &record);
            }
        }
        return set;
    };
}

void connect_resolution(logic::use_hooks_t& hooks) {
    hooks.run_of = [](const unit::unit_t& unit) { return unit.main() != nullptr ? unit.main()->run() : nullptr; };
    hooks.player_of = [](const unit::unit_t& unit) { return unit.main() != nullptr ? unit.main()->player() : nullptr; };
    hooks.battle_units = [](const unit::unit_t& unit) {
        // The shared pointers are gathered into a list of their own, so a caller can remove units
        // from the scene while it walks the result. Objects that are not units are left out.
        std::vector<std::shared_ptr<unit::unit_t>> units;
        if (unit.main() != nullptr) {
            for (const auto& [id, object] : unit.main()->units()) {
                if (auto found = std::dynamic_pointer_cast<unit::unit_t>(object)) {
                    units.push_back(std::move(found));
                }
            }
        }
        return units;
    };
    // The unit passed in only leads to the scene; the one removed is the one numbered id, which
    // may be another.
    hooks.remove_battle_unit = [](const unit::unit_t& unit, gameid::UNIT_ID id) {
        if (unit.main() != nullptr) {
            unit.main()->remove_unit(id);
        }
    };
    hooks.remove_floor_object = [](const unit::unit_t& unit, gameid::UNIT_ID id) {
        if (unit.main() != nullptr) {
            unit.main()->remove_floor_object(id);
        }
    };
    // This is the address of the run's own resolution state, so it must not be kept longer than
    // the run.
    hooks.use_floor = [](main_t& run) { return &run.resolution(); };
    hooks.visit_floor_objects = [](main_t& run, const std::vector<std::uint32_t>& keys,
                                   const std::function<bool(unit::lower_t&)>& visit) {
        run.lowers().safe_visit_at(keys, visit);
    };
    hooks.floor_objects_moved = [](main_t& run) { run.lowers().touch(); };
    hooks.actor_fading = [](main_t& run, gameid::UNIT_ID id) { return run.facade().is_actor_fading(id); };
    hooks.turn_number = [](const main_t& run) { return run.turn().turn_number; };
}

} // namespace

void connect_battle_scene() {
    connect_units(unit::unit_hooks());
    connect_resolution(logic::use_hooks());
}

} // namespace velmora::battle
