#include "battle/system/wiring_turn_run.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/order.h"
#include "battle/act/value_orders.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/placement.h"
#include "battle/kinds/companion_joining.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/reservation_placement.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"
#include "battle/logic/move_record.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/support.h"
#include "battle/system/auto_save.h"
#include "battle/system/hide_after_death.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/play_turn_counters.h"
#include "battle/system/play_turn_deaths.h"
#include "battle/system/player_actions.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/turn/floor_clearing.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/npc_phase_utilities.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/player_turn.h"
#include "battle/turn/sight.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <cmath>
#include <limits>

namespace velmora::battle {
namespace {

/// The growth of a death at a turn start: with experience and drops, or the drops alone.
constexpr std::int32_t growth_with_experience = 0;
constexpr std::int32_t growth_without_experience = 3;

/// The player's turn starts: the floor's turn number moves on and the turn-start orders play.
void run_turn_orders(system_t& system) {
    count_player_turn(system.turn());
    turn::turn_battle_t* battle = turn::turn_hooks().battle(&system);
    if (battle == nullptr) {
        return;
    }
    const act::order_list_t orders = turn::begin_player_turn(*battle);
    if (!orders.empty()) {
        act::run_orders(system.facade(), orders);
    }
}

void age_leftovers(system_t& system) {
    if (auto* stage = dynamic_cast<Interface::stage_facade_t*>(&system.facade())) {
        stage->stage().age_residua();
    }
}

/// The player walks the planned cells by herself, a step a turn, once the companions that the walk pushed aside stand
/// where it put them.
std::unique_ptr<auto_move_t> walk_of(const logic::move_record_t& walked) {
    auto walk = std::make_unique<auto_move_t>();
    walk->remaining = walked.distance;
    walk->last_cell = walked.start;
    for (const auto& [id, cell] : walked.displaced) {
        walk->follower_moves.emplace(id, cell);
    }
    return walk;
}

/// A use chosen in a menu: the prepared step with the npcs' answers, or, for a skill that finds its own target, the
/// use and the answer it draws, after which the npcs pass once the turn catches up. A walk among such uses leaves its
/// plan behind, and the floor run walks it.
void run_action(main_t& run, unit::unit_t& unit, inputter::state_t& state, player_action_t& action, bool controller) {
    auto* request = static_cast<logic::level_result_ctx_t*>(action.detail.get());
    if (request == nullptr) {
        return;
    }
    const bool own_target = action.info != nullptr && action.info->has(info::skill_flag_t::finds_own_target);
    if (!own_target || action.has_target) {
        act::order_list_t orders;
        step_prepared(run, orders, unit, controller, &state, *request);
        return;
    }
    // The use is a batch of its own: only what it sets off is answered.
    turn::npc_phase_host_t& host = phase_host(run.system());
    host.reactions().clear();
    act::order_list_t orders;
    std::weak_ptr<act::action_t> step_action;
    std::unique_ptr<logic::move_record_t> walked;
    ai::npc_act_options_t options;
    options.move_record = &walked;
    ai::npc_act_begin(orders, step_action, unit, *request, options);
    turn::answer_controller_use(host, orders);
    if (!orders.empty()) {
        auto_save(false);
        act::run_orders(run.facade(), orders);
        run.pointer_gesture = step_kind::prepared;
        run.lower_phase = 0;
        run.close_input(state, false);
    }
    // Each step of the walk is a turn of its own.
    if (walked) {
        run.auto_move = walk_of(*walked);
        return;
    }
    // A use that waits for its target hands the npc layer a wait record, which is not kept yet: the turn stays.
    if (!action.info->has(info::skill_flag_t::waits_for_target) && ai::unit_can_act(unit)) {
        count_turn_orders(run.turn(), {}, true);
    }
}

/// The controlled npcs show or hide themselves as their controllers decide; true when any order ran.
bool controlled_npc_actions(system_t& system) {
    act::order_list_t orders;
    unit::notify_watchers(orders, nullptr, [&system](const unit::npc_unit_t& npc) {
        return npc.main() == &system && system.units().contains(npc.id());
    });
    if (orders.empty()) {
        return false;
    }
    act::run_orders(system.facade(), orders);
    return true;
}

void act_by_controller(system_t& /*system*/, unit::unit_t& unit, act::order_list_t& orders) {
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&unit)) {
        npc->act_by_controller(orders, false, nullptr);
    }
}

/// A unit that the player's attack may find beside it: on the floor and not kept hidden by its controller.
bool unit_shown(system_t& /*system*/, const unit::unit_t& unit) {
    return turn::can_be_seen(unit) && !turn::hidden_by_controller(unit);
}

void connect_scene_turn() {
    scene_hooks_t& hooks = scene_hooks();
    hooks.run_turn_orders = run_turn_orders;
    hooks.age_leftovers = age_leftovers;
    hooks.run_action = run_action;
    hooks.controlled_npc_actions = controlled_npc_actions;
    hooks.act_by_controller = act_by_controller;
    hooks.unit_shown = unit_shown;
}

/// A condition of the table given as an effect gives it: for its table's turns, or for the turns asked.
void give_condition(unit::unit_t& unit, gameid::CONDITION_ID id, std::int32_t turns) {
    if (const info::conditioninf_t* record = info::find_conditioninf(id)) {
        (void)logic::give_condition(unit, unit, *record, 0, turns, 0);
    }
}

std::int32_t whole_turns(double turns) {
    if (std::isnan(turns)) {
        return 0;
    }
    return turns >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(std::max(turns, 0.0));
}

/// A departure's steps as the floor run takes them: the turn's dead-unit hiding, the defeat with its replacement
/// request and the darkness that the floor now has.
class floor_departures_t final : public kinds::departure_floor_t {
public:
    explicit floor_departures_t(system_t& system) : system_(system) {}

    void hide_dead_unit(act::order_list_t& orders, unit::unit_t& unit) override {
        battle::hide_dead_unit(orders, unit, nullptr);
    }
    void log_order(act::order_list_t& orders, std::u16string line) override {
        orders.push_back(turn::make_log_order(std::move(line)));
    }
    void singly_order(act::order_list_t& orders, std::int32_t code, const unit::unit_t& unit) override {
        orders.push_back(turn::make_singly_order(unit, code, unit.id(), unit.rect, 0.0));
    }
    void kill_and_hide(act::order_list_t& orders, unit::unit_t& unit) override {
        battle::kill_and_hide(orders, unit, nullptr, 0);
    }
    void kill_unit_growth(act::order_list_t& orders, unit::unit_t& unit, std::int32_t kind, std::int32_t,
                          std::int32_t) override {
        battle::kill_unit_growth(orders, unit, kind);
    }
    void show_dark(act::order_list_t& orders) override {
        if (turn::turn_battle_t* battle = turn::turn_hooks().battle(&system_)) {
            turn::make_show_dark(*battle, orders, nullptr, false);
        }
    }

private:
    system_t& system_;
};

void connect_turn_deaths() {
    turn::turn_hooks_t& hooks = turn::turn_hooks();
    hooks.hide_dead_unit = [](act::order_list_t& orders, unit::unit_t& unit, turn::unit_ptr& partner) {
        hide_dead_unit(orders, unit, partner.get());
    };
    hooks.record_defeat = [](unit::unit_t& unit, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause,
                             act::order_list_t& /*orders*/, turn::unit_ptr& /*partner*/) {
        if (dynamic_cast<unit::player_unit_t*>(&unit) != nullptr) {
            record_player_defeat(unit, cause_kind, cause);
        }
    };
    hooks.support_event = [](unit::unit_t& unit, std::int32_t event) {
        (void)logic::trigger_support_skills_second(unit, event, "turn");
    };
    // An enemy that dies of its turn start plays its death and then leaves the stage, as one felled in a use does.
    hooks.death_followup = [](act::order_list_t& orders, unit::unit_t& unit, double time, turn::unit_ptr& partner) {
        auto order = std::make_shared<act::dead_to_hide_like_t>(unit.id());
        turn::target_pair_or_single(*order, unit, partner);
        order->data_id = unit.record() != nullptr ? unit.record()->id : 0;
        order->delay = time;
        orders.push_back(std::move(order));
    };
    // The supporters that a drained DP gauge kept standing show their conditions again.
    hooks.kept_units = [](act::order_list_t& orders, unit::unit_t& /*unit*/, const std::vector<turn::unit_ptr>& kept,
                          turn::unit_ptr& partner) {
        for (const turn::unit_ptr& member : kept) {
            if (!member) {
                continue;
            }
            member->clear_caches();
            auto order = std::make_shared<act::actor_condition_t>(member->id());
            turn::target_pair_or_single(*order, *member, partner);
            order->icons = member->condition_entries();
            order->auras = turn::passive_95_entries(*member);
            orders.push_back(std::move(order));
        }
    };
    // The cell tracker of the npc phase finds these units beside those that it saw move.
    hooks.unit_moved = [](unit::unit_t& unit) {
        if (auto moved = std::dynamic_pointer_cast<unit::unit_t>(unit.weak_from_this().lock())) {
            turn::cell_tracker_t::extra_moved().push_back(moved);
        }
    };
    hooks.add_condition = [](unit::unit_t& unit, gameid::CONDITION_ID id) {
        give_condition(unit, id, std::numeric_limits<std::int32_t>::min());
    };
    hooks.add_timed_condition = [](unit::unit_t& unit, gameid::CONDITION_ID id, double turns) {
        give_condition(unit, id, whole_turns(turns));
    };

    turn::massacre_hooks().hide_dead_unit = [](act::order_list_t& orders, unit::unit_t& unit) {
        hide_dead_unit(orders, unit, nullptr);
    };
    turn::massacre_hooks().kill_unit_growth = [](act::order_list_t& orders, unit::unit_t& unit,
                                                 std::int32_t experience_mode) {
        kill_unit_growth(orders, unit, experience_mode);
    };

    turn::phase_service_hooks_t& phase = turn::phase_service_hooks();
    // A move inside a use puts every foe of the floor on the alarm, which its next decision turns into a chase.
    phase.mark_enemy_controllers = [] {
        if (const system_t* system = system_t::current()) {
            logic::alarm_enemies(*system);
        }
    };
    phase.hide_dead_unit = [](act::order_list_t& orders, unit::unit_t& unit,
                              const std::shared_ptr<unit::unit_t>& partner) {
        hide_dead_unit(orders, unit, partner.get());
    };
    phase.kill_unit_growth = [](act::order_list_t& orders, unit::unit_t& unit, std::int32_t /*cause_kind*/,
                                std::int32_t /*cause*/, bool experience, const std::shared_ptr<unit::unit_t>& partner) {
        kill_unit_growth(orders, unit, experience ? growth_with_experience : growth_without_experience, partner);
    };
    // An expired reservation takes its floor objects away, or brings its absent owner back to the reserved cell.
    phase.del_reserved_objects = [](act::order_list_t& orders, const data::reserve_t& entry,
                                    const std::shared_ptr<unit::unit_t>& /*current*/) {
        kinds::make_del_unit_actor(entry, orders);
    };
    phase.move_reserved_owner = [](act::order_list_t& orders, const data::reserve_t& entry,
                                   const std::shared_ptr<unit::unit_t>& current) {
        kinds::move_unit_to(entry, orders, current.get());
    };

    // When condition 40 ends, a companion departs and an enemy vanishes with the growth of its defeat.
    hooks.defeat_on_expire = [](act::order_list_t& orders, unit::unit_t& unit, const turn::unit_ptr&) {
        system_t* system = unit.main();
        if (system == nullptr) {
            return false;
        }
        floor_departures_t floor{*system};
        return kinds::depart_unit(floor, orders, unit);
    };

    kinds::kind_services_t& services = kinds::kind_services();
    services.has_actor = [](gameid::UNIT_ID id) {
        system_t* system = system_t::current();
        auto* stage = system != nullptr ? dynamic_cast<Interface::stage_facade_t*>(&system->facade()) : nullptr;
        return stage != nullptr && stage->stage().find_actor(id) != nullptr;
    };
}

} // namespace

void connect_turn_run() {
    connect_scene_turn();
    connect_turn_deaths();
}

} // namespace velmora::battle
