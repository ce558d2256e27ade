#include "battle/turn/connect_turn.h"

#include "battle/act/action.h"
#include "battle/ai/defeat_rules.h"
#include "battle/kinds/companion_joining.h"
#include "battle/kinds/sense_kinds.h"
#include "battle/kinds/vital_kinds.h"
#include "battle/logic/controller.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/npc_phase_utilities.h"
#include "battle/turn/npc_turn_start.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/scope_flush.h"
#include "battle/turn/scope_suborders.h"
#include "battle/turn/sight.h"
#include "battle/turn/suborder_makers.h"
#include "battle/turn/turn_effects.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "interface/interface.h"

#include <map>

namespace velmora::battle::turn {
namespace {

/// The blind wish of a scope flush: markers shown as usual.
constexpr std::int32_t not_blind = 2;

/// A defeat during a use shows its DP gain and the darkness it ended inside the use's action.
void connect_defeat_presentation() {
    ai::defeat_hooks_t& hooks = ai::defeat_hooks();
    hooks.dp_suborders = [](act::action_t& order, std::int32_t dp) {
        if (turn_battle_t* battle = turn_hooks().battle(order.system)) {
            present_defeat_dp_gain(order, *battle, dp);
        }
    };
    hooks.darkness_suborders = [](act::action_t& order) {
        if (turn_battle_t* battle = turn_hooks().battle(order.system)) {
            make_show_dark_so(order, *battle);
        }
    };
}

/// A turn record that the npc phase gathered and has yet to settle, with the unit whose act its orders wait for. The
/// partner is held weakly: a record that is never settled must not keep its unit alive past the battle.
struct pending_record_t {
    turn_hp_t record;
    std::weak_ptr<unit::unit_t> partner;
};

/// The turn records that the npc phase gathered and has yet to settle, by unit: its death checks see only a view of
/// them.
std::map<gameid::UNIT_ID, pending_record_t>& pending_records() {
    static std::map<gameid::UNIT_ID, pending_record_t> records;
    return records;
}

turn_hp_view_t view_of(const turn_hp_t& record) {
    return {static_cast<double>(record.hp_delta), !record.pops.empty(), record.cause_kind, record.cause[0]};
}

/// The record to settle: the one gathered for the unit, or one made from the view alone.
pending_record_t take_record(const unit::unit_t& unit, const turn_hp_view_t& view) {
    auto& records = pending_records();
    if (const auto found = records.find(unit.id()); found != records.end()) {
        pending_record_t pending = std::move(found->second);
        records.erase(found);
        return pending;
    }
    pending_record_t pending;
    pending.record.hp_delta = saturate_to_int(view.hp_delta);
    pending.record.cause_kind = view.cause_kind;
    pending.record.cause = {view.cause, 0};
    return pending;
}

unit_ptr partner_of(const std::shared_ptr<unit::unit_t>& last_actor) {
    return last_actor && last_actor->hp() >= 1.0 ? last_actor : nullptr;
}

/// The npc phase's turn starts, turn records, pick-ups and reactions are these rules.
void connect_npc_phase() {
    npc_phase_services_t& services = npc_phase_services();
    services.valet_turn_start = [](order_list_t& orders, unit::unit_t& valet,
                                   const std::shared_ptr<unit::unit_t>& last_actor, std::int32_t action_number,
                                   bool full) {
        unit_ptr partner = partner_of(last_actor);
        valet_turn_start(valet, orders, partner, action_number, full);
    };
    services.enemy_turn_start = [](order_list_t& orders, unit::unit_t& enemy,
                                   const std::shared_ptr<unit::unit_t>& last_actor, std::int32_t action_number) {
        unit_ptr partner = partner_of(last_actor);
        enemy_turn_start(enemy, orders, partner, action_number);
    };
    services.turn_result_orders = [](order_list_t& orders, unit::unit_t& unit,
                                     const std::shared_ptr<unit::unit_t>& last_actor, std::int32_t action_number,
                                     std::int32_t mask, bool skip) {
        unit_ptr partner = partner_of(last_actor);
        pending_record_t pending{.record = {}, .partner = partner};
        turn_result_orders(unit, orders, partner, pending.record, action_number, mask, skip);
        pending.partner = partner;
        const turn_hp_view_t view = view_of(pending.record);
        pending_records()[unit.id()] = std::move(pending);
        return view;
    };
    services.pick_up_under = [](order_list_t& orders, unit::unit_t& unit) { return pick_up_under(orders, unit); };
    services.reaction_choice = [](unit::unit_t& reactor, unit::unit_t& target, const info::skillinf_t* skill,
                                  std::int32_t forced) {
        const reaction_pick_t pick = reaction_choice(reactor, target, skill, forced != 0);
        return reaction_choice_t{pick.skill, pick.facing};
    };

    phase_service_hooks_t& hooks = phase_service_hooks();
    hooks.settle_turn_hp = [](order_list_t& orders, unit::unit_t& unit, const turn_hp_view_t& view) {
        pending_record_t pending = take_record(unit, view);
        unit_ptr partner = pending.partner.lock();
        return settle_turn_hp(orders, unit, pending.record, partner);
    };
    hooks.npc_move_step = [](order_list_t* orders, act::action_t* action, unit::unit_t& npc, std::int32_t previous) {
        if (orders != nullptr) {
            npc_move_step_default(*orders, npc, previous, true);
        }
        if (action != nullptr) {
            turn_battle_t* battle = battle_of(npc);
            if (battle == nullptr) {
                return;
            }
            npc_move_step(
                npc, cell_of(*battle, npc), previous, true,
                [action](logic::scoped_t&& scope) { flush_scoped_so(*action, std::move(scope), 0, 0, false); },
                aura_change(*action, npc), {});
        }
    };
    hooks.player_move_step = [](order_list_t* orders, act::action_t* action, unit::player_unit_t& player,
                                std::int32_t from, std::int32_t to) {
        if (orders != nullptr) {
            player_move_step(*orders, player, to, from, false, true);
        }
        if (action != nullptr) {
            player_move_step_for_action(*action, player, to, from);
        }
    };
    hooks.player_cell_event = [](order_list_t* orders, act::action_t* action, unit::player_unit_t& player,
                                 std::int32_t cell) {
        turn_battle_t* battle = battle_of(player);
        if (battle == nullptr) {
            return;
        }
        const sight_info_t info = battle->sight_info(player);
        if (orders != nullptr) {
            player_cell_event(*orders, player, cell, info, false, true);
        }
        if (action != nullptr) {
            player_cell_event_for_action(*action, player, cell, info, false, true);
        }
    };
}

/// The turn start's death checks and scope flushes are the npc phase's.
void connect_phase_rules() {
    turn_hooks_t& hooks = turn_hooks();
    hooks.enemy_death_check = [](order_list_t& orders, unit::unit_t& unit, turn_hp_t& record, unit_ptr&) {
        if (record.hp_delta == 0 && record.pops.empty()) {
            return false;
        }
        const turn_hp_view_t view = view_of(record);
        pending_records()[unit.id()] = {record, {}};
        enemy_death_check(unit, orders, view);
        pending_records().erase(unit.id());
        return unit.hp() < 1.0;
    };
    hooks.flush_scoped = [](order_list_t& orders, logic::scoped_t&& scope, const unit::unit_t& unit) {
        // No rule makes the player's cell event blind, so it asks for markers that are not blind.
        flush_scoped(orders, std::move(scope), unit.id(), false, not_blind, false);
    };
    hooks.flush_scoped_reset_blind = [](order_list_t& orders, logic::scoped_t&& scope, const unit::unit_t& unit) {
        flush_scoped_reset_blind(orders, std::move(scope), unit.id(), false);
    };
    hooks.mark_enemy_controllers = [] { phase_service_hooks().mark_enemy_controllers(); };
}

/// What the condition presentation shows of a unit: its new body, the names of a floor mask's kinds, and the marks
/// of its conditions.
void connect_condition_display() {
    turn_hooks_t& hooks = turn_hooks();
    hooks.actor_shape = actor_shape_of;
    hooks.floor_mask_names = [](std::int32_t mask) { return kinds::sense_names(static_cast<std::uint32_t>(mask)); };
    hooks.condition_marks = [](const unit::unit_t& unit, std::vector<std::int32_t>& icons,
                               std::vector<Interface::aura_t>& auras) {
        icons = unit.condition_entries();
        auras = passive_95_entries(unit);
    };
}

} // namespace

void connect_turn_start_rules() {
    connect_condition_advance();
    connect_npc_presence();
    connect_defeat_presentation();
    connect_npc_phase();
    connect_phase_rules();
    connect_suborder_makers();
    connect_condition_display();
}

} // namespace velmora::battle::turn
