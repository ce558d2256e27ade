#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/order.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/kinds/floor_object_kinds.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/controller.h"
#include "battle/system/main.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/registry_visits.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/util/grid.h"
#include "store/items/item.h"
#include "store/items/seals.h"
#include "store/items/text.h"
#include "store/rules/chances.h"

namespace velmora::battle {
namespace {

/// After a theft the player may no longer hold what kept its passive-79 aura: the aura follows at once.
void passive_79_after_theft(unit::unit_t& player) {
    system_t* system = system_t::current();
    act::order_list_t orders;
    static_cast<void>(turn::passive_79_check(player, logic::pc_of(player),
                                             [&](bool on) { turn::make_change_aura(orders, player, on, true); }));
    if (system != nullptr && !orders.empty()) {
        act::run_orders(system->facade(), orders);
    }
}

/// What burned of one owner: a line for each kind of item, who lost it, the item and how many, and the item
/// burning up over the owner's cell, both at the use's early moment, before its strikes.
void show_cremation(act::action_t& order, unit::unit_t& owner, const std::map<std::int32_t, std::int32_t>& burned,
                    const std::set<std::int32_t>& unknown) {
    std::map<gameid::UNIT_ID, std::int32_t> shown;
    std::set<gameid::UNIT_ID> unknown_shown;
    for (const auto& [id, count] : burned) {
        if (count > 0 && info::find_unitinf(id) != nullptr) {
            shown[id] = count;
            if (unknown.contains(id)) {
                unknown_shown.insert(id);
            }
        }
    }
    logic::log_burnt_items(owner, shown, order, true, unknown_shown);
}

/// Units that join in the middle of a use take their place in the player's sight with the use: those it does not see
/// fade out in the performance, those whose return it lets go show again.
void hide_unseen(act::action_t& order, const std::vector<std::shared_ptr<unit::unit_t>>&) {
    system_t* system = system_t::current();
    const auto player = system != nullptr ? system->player() : nullptr;
    if (!player) {
        return;
    }
    const unit::turn_allowance_t allowance = player->turn_allowance();
    turn::sight_changes_t changes =
        turn::collect_sight_changes(turn_view(*system), *player, {allowance.count, allowance.unlimited});
    if (!changes.left.empty()) {
        auto hides = std::make_unique<act::hides_so<5>>();
        hides->entries = std::move(changes.left);
        order.suborders.push_back(std::move(hides));
    }
    for (std::shared_ptr<const void>& released : changes.released) {
        order.suborders.push_back(std::make_unique<act::discard_object_t<7>>(std::move(released)));
    }
}

turn::condition_list_t condition_list(std::vector<gameid::CONDITION_ID> ids) {
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

/// A hold's change of conditions shown as the plain passive orders: in the use, or in the step's orders.
void hold_passive_orders(act::action_t* order, act::order_list_t* orders, unit::unit_t& unit,
                         const std::vector<gameid::CONDITION_ID>& before) {
    const turn::condition_list_t was = condition_list(before);
    const turn::condition_list_t now = condition_list(unit.condition_ids());
    if (order != nullptr) {
        turn::set_passive_orders(*order, unit, was, now, {}, 0, 0);
    } else if (orders != nullptr) {
        turn::set_passive_orders2(*orders, unit, was, now, {}, nullptr, 0, 0);
    }
}

/// A dismissed unit leaves the floor with the unit it holds; both fade out with the use and leave the stage once the
/// use has reached its reactions.
void hide_with_held(act::action_t& order, unit::unit_t& unit) {
    system_t* system = system_t::current();
    std::vector<gameid::UNIT_ID> leaving{unit.id()};
    if (const auto& holding = unit.holding()) {
        if (const auto held = holding->held.lock()) {
            leaving.push_back(held->id());
        }
    }
    for (const gameid::UNIT_ID id : leaving) {
        if (system != nullptr) {
            system->remove_unit(id);
        }
        auto hidden = std::make_unique<act::hide_actor_t>();
        hidden->id = id;
        hidden->flag_a = true;
        hidden->own_token = true;
        order.suborders.push_back(std::move(hidden));
    }
    // The hide lasts only as long as the use holds its token, and nothing else would take the actors away: the
    // departed would stand on the stage again, and a companion would keep its panel.
    auto erased = std::make_unique<act::erase_actors_t>(std::move(leaving));
    erased->late = true;
    order.suborders.push_back(std::move(erased));
}

/// Every cell of the floor where a one-cell unit could stand now, by cell number.
std::vector<math::point_t> free_cells() {
    std::vector<math::point_t> cells;
    system_t* system = system_t::current();
    if (system == nullptr || !system->floor()) {
        return cells;
    }
    ai::battle_npc_floor_t floor(*system);
    const floor_grid_size_t& size = floor_grid_size();
    for (std::uint32_t y = 0; y < size.height; ++y) {
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const math::point_t cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            if (ai::can_place_at(floor, cell, 0, 1)) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

/// Floor enemies of the floor's own choice, each on the first free cell of the spiral around the target that starts
/// at its facing; `level` goes to the maker as a level counted from the floor's.
std::vector<std::shared_ptr<unit::unit_t>> call_floor_enemies(unit::unit_t& target, std::int32_t count,
                                                              std::int32_t level) {
    std::vector<std::shared_ptr<unit::unit_t>> made;
    kinds::kind_services_t& services = kinds::kind_services();
    const auto counter = std::make_shared<int>(0);
    for (std::int32_t i = 0; i < count; ++i) {
        const info::unitinf_t* race = services.pick_floor_enemy();
        if (race == nullptr) {
            break;
        }
        const logic::placement_query_t query{.mode = 1, .size = std::max(race->size, 1), .data = race};
        const logic::cell_result_t cell =
            logic::find_free_cell_around({target.rect.left, target.rect.top}, target.dir, query,
                                         [race, &services](const logic::placement_query_t&, logic::cell_t at) {
                                             return services.can_place_race(*race, at.x, at.y);
                                         });
        if (!cell.found) {
            break;
        }
        kinds::kind_services_t::enemy_request_t request{
            .race = race, .cell = {cell.x, cell.y}, .facing = target.dir, .level = level, .counter = counter};
        if (auto unit = services.make_enemy(request)) {
            made.push_back(std::move(unit));
        }
    }
    return made;
}

/// A companion on the floor under the alarm or the watch is in no state to be left behind by a warp. The registry
/// holds the companions alone.
bool companion_keeps_party() {
    system_t* system = system_t::current();
    return system != nullptr && turn::any_unit_with_alarm_or_watch(system->registry);
}

} // namespace

void connect_kinds_rest_services() {
    kinds::kind_services_t& services = kinds::kind_services();
    // What a thief finds when the victim carries nothing: btConfig's first item list, on the battle's item engine.
    services.config_loot = [] {
        system_t* system = system_t::current();
        return system != nullptr ? data::pick_config_weighted(false, system->item_rng) : 0;
    };
    services.apply_item_passives = data::add_item_append;
    services.passive_79_check = passive_79_after_theft;
    // The floor's default turn allowance is the one free value of its setting record, saved with the battle.
    services.floor_turn_allowance = [] {
        system_t* system = system_t::current();
        return system != nullptr ? system->global_state().state_value_2 : 0;
    };
    services.set_floor_turn_allowance = [](std::int32_t allowance) {
        if (system_t* system = system_t::current()) {
            system->global_state().state_value_2 = allowance;
        }
    };
    services.cremation_results = show_cremation;
    services.set_passive_orders = hold_passive_orders;
    services.hide_with_held = hide_with_held;
    services.free_cells = free_cells;
    services.hide_unseen = hide_unseen;
    services.call_floor_enemies = call_floor_enemies;
    services.party_condition_test = companion_keeps_party;
    // The floor run waits for a retreat's presentation before it sees the result.
    services.retreat_request = [](std::weak_ptr<const void> counter) {
        const system_t* system = system_t::current();
        if (const auto run = system != nullptr ? system->run() : nullptr) {
            run->add_blocker(std::move(counter));
        }
    };
}

} // namespace velmora::battle
