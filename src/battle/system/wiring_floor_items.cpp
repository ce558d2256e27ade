#include "battle/system/wiring_floor_items.h"

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/npc_act.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/system/battle_setup.h"
#include "battle/system/debug_commands.h"
#include "battle/system/floor_items.h"
#include "battle/system/floor_loading.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/placement.h"
#include "battle/system/play_floor_items.h"
#include "battle/system/race_distributer.h"
#include "battle/system/rewards.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "core/driver/container.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/interface.h"
#include "interface/stage_facade.h"
#include "store/items/item_list.h"
#include "store/state/reset.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// The drop mode of the items that a fallen or vanishing unit carried.
constexpr std::int32_t carried_drop_mode = 5;
/// Passive 15 raises the experience of every defeat.
constexpr std::int32_t experience_passive = 15;

system_t* scene_of(const unit::unit_t& unit) {
    system_t* system = unit.main();
    return system != nullptr ? system : system_t::current();
}

/// Holds what a maker hands over until the stage has dealt with the newcomer.
void release_on_stage(system_t& system, const std::shared_ptr<int>& counter) {
    if (counter) {
        static_cast<void>(system.facade().driver()->push(system.facade().release(counter)));
    }
}

void connect_placement() {
    logic::set_placement_rule(
        [](const logic::placement_query_t& query, logic::cell_t cell) { return floor_placement_rule(query, cell); });
    logic::use_hooks_t& hooks = logic::use_hooks();
    hooks.can_place_item = [](main_t& run, const unit::lower_t& item, math::point_t cell) {
        return may_place_on_floor(run.system(), placed_item(item), {cell.x, cell.y});
    };
    hooks.find_free_cell_for_item = [](main_t& run, const unit::lower_t& item, math::point_t around,
                                       std::int32_t direction, math::point_t& found) {
        const placed_thing_t thing = placed_item(item);
        const logic::placement_query_t query{.mode = thing.mode, .size = thing.size};
        system_t& system = run.system();
        const logic::cell_result_t cell =
            logic::find_free_cell_near({around.x, around.y}, direction, query, 0, nullptr,
                                       [&system, &thing](const logic::placement_query_t&, logic::cell_t at) {
                                           return may_place_on_floor(system, thing, at);
                                       });
        if (cell.found) {
            found = {cell.x, cell.y};
        }
        return cell.found;
    };
}

/// One unit of the wanted item leaves the pack; worn cursed equipment stays on its wearer.
bool consume_matching_item(const logic::level_result_ctx_t& request, std::size_t slot, act::action_t& order) {
    data::item_list_t& list = data::edit_item_list(data::item_container_t::items);
    if (slot >= list.records.size()) {
        return false;
    }
    const data::item_record_t item = list.records[slot];
    if (item.id != request.item_id || (item.is_worn() && item.is_cursed())) {
        return false;
    }
    if (!order.use.consumed) {
        order.use.consumed.emplace();
    }
    order.use.consumed->push_back(item);
    data::item_list_remove(list, slot);
    return true;
}

void drop_carried_items(act::action_t& order, unit::unit_t& unit) {
    for (const data::item_record_t& item : ai::defeat_hooks().take_carried_items(unit)) {
        if (item.id == 0) {
            continue;
        }
        ai::drop_near_unit(unit, item, carried_drop_mode,
                           [&order](unit::unit_t&, const std::shared_ptr<unit::lower_t>&, const math::point_t&,
                                    const std::shared_ptr<int>& counter) { push_landing_suborders(order, counter); });
    }
}

void connect_use_floor() {
    logic::use_hooks_t& hooks = logic::use_hooks();
    hooks.consume_matching_item = consume_matching_item;
    hooks.drop_carried_items = drop_carried_items;
    // A unit that a use makes: a split-off part or a replacement, of the target's key and special sides.
    hooks.make_unit = [](main_t& run, const info::unitinf_t& record, math::point_t cell, std::int32_t direction,
                         std::int32_t level, std::uint32_t side,
                         const std::shared_ptr<int>& counter) -> std::shared_ptr<unit::unit_t> {
        system_t& system = run.system();
        enemy_request_t request{.record = &record, .position = cell, .direction = direction, .level = level};
        request.elite = (side & unit::type_bit::boss) != 0;
        request.special = (side & unit::type_bit::enemy_transformed) != 0;
        auto made = make_enemy(system, request).object;
        release_on_stage(system, counter);
        return made;
    };
    hooks.remove_unit = [](main_t& run, unit::unit_t& unit, const std::shared_ptr<int>& counter) {
        system_t& system = run.system();
        system.remove_unit(unit.id());
        release_on_stage(system, counter);
    };
}

double experience_factor() {
    double sum = 0;
    const auto add = [&sum](const unit::unit_t& unit) {
        for (const auto& [entry, count] : unit.passive_value(experience_passive)) {
            sum += static_cast<double>(entry->values[0]) * count;
        }
    };
    if (const system_t* system = system_t::current()) {
        if (const auto player = system->player()) {
            add(*player);
        }
        system->for_each_valet([&add](unit::valet_unit_t& valet) { add(valet); });
    }
    return sum;
}

/// The race groups counted on the floor run that is under way; a new run counts afresh.
bool last_of_group(gameid::RACE_ID race, bool key_unit) {
    static std::weak_ptr<main_t> counted_run;
    static race_groups_t groups;
    const system_t* system = system_t::current();
    if (system == nullptr) {
        return false;
    }
    const std::shared_ptr<main_t> run = system->run();
    if (counted_run.owner_before(run) || run.owner_before(counted_run)) {
        counted_run = run;
        groups = {};
    }
    return groups.last_of_group(*system, race, key_unit);
}

void connect_defeats() {
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();
    hooks.place_item_near = [](unit::unit_t& unit, const data::item_record_t& item, std::int32_t mode,
                               const std::shared_ptr<int>& counter,
                               math::point_t& cell) -> std::shared_ptr<unit::lower_t> {
        system_t* system = scene_of(unit);
        return system != nullptr ? drop_item_near(*system, unit, item, mode, counter, cell) : nullptr;
    };
    hooks.landing_suborders = [](act::action_t& order, const std::shared_ptr<unit::lower_t>&, math::point_t,
                                 const std::shared_ptr<int>& counter) { push_landing_suborders(order, counter); };
    // A defeat is worth the DP of its btConfig cell, as the floor's rewards scale it: more while a boss stands, and by
    // the dungeon's reward factor.
    hooks.dp_gain = [](std::int32_t kind) {
        system_t* system = system_t::current();
        return system != nullptr ? reward_amount(*system, kind) : config_int_or(kind, 1);
    };
    hooks.last_of_group = last_of_group;
    hooks.passive15_factor = experience_factor;
}

/// The trap's skill, used on the spot against the player; its orders go to the strike that the stage shows.
std::int32_t trap_act(system_t& system, unit::ltrap_t& trap, bool passed_over, act::order_list_t& strike) {
    return trap_use(system, trap, passed_over, strike);
}

void connect_floor_objects() {
    scene_view_hooks().pick_up_under_unit = pick_up_under;
    scene_hooks().trap_act = trap_act;
    debug_command_hooks().place_initial_traps = [](system_t& system) { return add_initial_traps(system, true); };
    // The traps that a passive lays as the turns go by; the token holds their appearance on the stage.
    scene_view_hooks().place_traps = [](system_t& system, std::int32_t count, const std::shared_ptr<int>& token) {
        static_cast<void>(add_traps(system, count));
        release_on_stage(system, token);
    };
    // The next request for a race fills the emptied list from the new floor's record.
    floor_load_hooks().refill_races = [](system_t& system) {
        if (system.has_race_distributer()) {
            system.race_distributer().clear();
        }
    };
}

/// A free cell for the unit inside the area, off its own cell, drawn with the placement engine.
std::optional<math::point_t> free_cell_in(system_t& system, const unit::unit_t& unit, const math::rect_t& area) {
    const placed_thing_t thing{.mode = 1, .size = std::max(unit.size, 1), .ignored = unit.id()};
    std::vector<math::point_t> cells;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const math::point_t cell{x, y};
            if (cell != unit.position() && may_place_on_floor(system, thing, {x, y})) {
                cells.push_back(cell);
            }
        }
    }
    if (cells.empty()) {
        return std::nullopt;
    }
    return cells[uniform_index(system.locate_rng, static_cast<std::uint32_t>(cells.size() - 1))];
}

void connect_kind_floor(kinds::kind_services_t& services) {
    services.make_enemy = [](const kinds::kind_services_t::enemy_request_t& asked) -> std::shared_ptr<unit::unit_t> {
        system_t* system = system_t::current();
        if (system == nullptr || asked.race == nullptr) {
            return nullptr;
        }
        enemy_request_t request{.record = asked.race, .position = asked.cell, .direction = asked.facing};
        request.level_mode = asked.floor_relative ? 1 : 0;
        request.level = asked.level;
        auto made = make_enemy(*system, request).object;
        release_on_stage(*system, asked.counter);
        return made;
    };
    services.pick_floor_enemy = []() -> const info::unitinf_t* {
        system_t* system = system_t::current();
        return system != nullptr ? pick_race(*system).record : nullptr;
    };
    // The items of a category that the drop tables offer on this floor, as a theft from an enemy finds them.
    services.category_drops = [](std::int32_t category) {
        std::vector<std::pair<double, std::int32_t>> drops;
        const system_t* system = system_t::current();
        if (system == nullptr) {
            return drops;
        }
        const info::difficultyinf_t* difficulty = system->difficulty();
        const info::drop_weights_t list = info::build_drop_list(
            info::floor_word::number(system->floor_context.state_word), difficulty != nullptr ? difficulty->id : 0);
        for (const auto& [weight, id] : list.entries) {
            const info::unitinf_t* record = info::find_unitinf(id);
            if (record != nullptr && info::is_item(record->kind) && record->appearance_id == category) {
                drops.emplace_back(weight, id);
            }
        }
        return drops;
    };
    services.exit_position = []() -> std::optional<math::point_t> {
        const system_t* system = system_t::current();
        const trap_state_t exit = system != nullptr ? trap_state(*system) : trap_state_t{};
        return exit.trap ? std::optional(exit.trap->position()) : std::nullopt;
    };
    services.floor_free_cell = [](const unit::unit_t& unit, const math::rect_t& area) -> std::optional<math::point_t> {
        system_t* system = system_t::current();
        return system != nullptr ? free_cell_in(*system, unit, area) : std::nullopt;
    };
    // The player's controller keeps the ids of the unrevealed traps that lay under the player when a warp took it.
    services.traps_under_player = [](unit::unit_t& player, const std::vector<gameid::UNIT_ID>& traps) {
        logic::pc_t& pc = logic::pc_of(player);
        if (!pc.known_traps) {
            pc.known_traps = std::make_unique<std::set<gameid::UNIT_ID>>();
        }
        pc.known_traps->insert(traps.begin(), traps.end());
    };
}

/// The stage behind the scene's facade; none for a facade that is no stage (a test's).
Interface::implement_t* stage_of(system_t& system) {
    auto* facade = dynamic_cast<Interface::stage_facade_t*>(&system.facade());
    return facade != nullptr ? &facade->stage() : nullptr;
}

void connect_saved_markers(saved_battle_hooks_t& hooks) {
    hooks.save_markers = [](system_t& system, kdl_writer_t& writer) {
        if (Interface::implement_t* stage = stage_of(system)) {
            stage->save_markers(writer);
        }
    };
    hooks.take_saved_markers = [](system_t& system, const kdl_value_t& saved) -> std::set<gameid::UNIT_ID> {
        Interface::implement_t* stage = stage_of(system);
        return stage != nullptr ? stage->take_saved_markers(saved) : std::set<gameid::UNIT_ID>{};
    };
    hooks.remember_markers = [](system_t& system, const std::set<gameid::UNIT_ID>& units) {
        if (Interface::implement_t* stage = stage_of(system)) {
            for (const gameid::UNIT_ID unit : units) {
                stage->remember_marker(unit);
            }
        }
    };
}

/// New items can be unknown only on a floor, and while a battle runs its own engines roll them.
void connect_item_state(data::store_hooks_t& hooks) {
    hooks.in_dungeon = [] {
        const system_t* system = system_t::current();
        return system != nullptr && system->floor() != nullptr;
    };
    hooks.battle_item_engines = [](const std::function<void(data::item_engines_t&)>& roll) {
        system_t* system = system_t::current();
        if (system == nullptr) {
            return false;
        }
        roll_on_item_engines(*system, roll);
        return true;
    };
}

} // namespace

void connect_floor_items() {
    connect_placement();
    connect_use_floor();
    connect_defeats();
    connect_floor_objects();
    connect_kind_floor(kinds::kind_services());
    connect_saved_markers(saved_battle_hooks());
    connect_item_state(data::store_hooks());
}

} // namespace velmora::battle
