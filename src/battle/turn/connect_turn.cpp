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

#include <optional>
#include <utility>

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

/// The turn record that the npc phase has gathered for a unit and that the death check following at once settles. It
/// names its unit and partner weakly: a record that nothing settles must neither keep them alive past the battle nor
/// go to another unit that later comes with the same id.
struct gathered_record_t {
    std::weak_ptr<unit::object_t> unit;
    turn_hp_t record;
    std::weak_ptr<unit::unit_t> partner;
};

/// The one record between its gathering and its death check: the npc phase settles each unit's record before it
/// gathers the next, and its death checks see only a view of it.
std::optional<gathered_record_t>& gathered_record() {
    static std::optional<gathered_record_t> gathered;
    return gathered;
}

/// Keeps the record for the death check that follows; one with nothing to settle is not kept, as that check passes it
/// by.
void gather(unit::unit_t& unit, const turn_hp_t& record, const unit_ptr& partner) {
    if (record.hp_delta == 0 && record.pops.empty()) {
        gathered_record().reset();
        return;
    }
    gathered_record() = gathered_record_t{unit.weak_from_this(), record, partner};
}

bool same_unit(const std::weak_ptr<unit::object_t>& kept, const unit::unit_t& unit) {
    const std::weak_ptr<const unit::object_t> asked = unit.weak_from_this();
    return !kept.owner_before(asked) && !asked.owner_before(kept) && !kept.expired();
}

turn_hp_view_t view_of(const turn_hp_t& record) {
    return {static_cast<double>(record.hp_delta), !record.pops.empty(), record.cause_kind, record.cause[0]};
}

/// The record to settle: the one gathered for this very unit, or one made from the view alone. Either way the slot is
/// empty afterwards.
gathered_record_t take_record(const unit::unit_t& unit, const turn_hp_view_t& view) {
    std::optional<gathered_record_t> gathered = std::exchange(gathered_record(), std::nullopt);
    if (gathered && same_unit(gathered->unit, unit)) {
        return std::move(*gathered);
    }
    gathered_record_t made;
    made.record.hp_delta = saturate_to_int(view.hp_delta);
    made.record.cause_kind = view.cause_kind;
    made.record.cause = {view.cause, 0};
    return made;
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
        turn_hp_t record;
        turn_result_orders(unit, orders, partner, record, action_number, mask, skip);
        gather(unit, record, partner);
        return view_of(record);
    };
    services.pick_up_under = [](order_list_t& orders, unit::unit_t& unit) { return pick_up_under(orders, unit); };
    services.reaction_choice = [](unit::unit_t& reactor, unit::unit_t& target, const info::skillinf_t* skill,
                                  std::int32_t forced) {
        const reaction_pick_t pick = reaction_choice(reactor, target, skill, forced != 0);
        return reaction_choice_t{pick.skill, pick.facing};
    };

    phase_service_hooks_t& hooks = phase_service_hooks();
    hooks.settle_turn_hp = [](order_list_t& orders, unit::unit_t& unit, const turn_hp_view_t& view) {
        gathered_record_t gathered = take_record(unit, view);
        unit_ptr partner = gathered.partner.lock();
        return settle_turn_hp(orders, unit, gathered.record, partner);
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
    // The enemy's settlement waits for the turn's partner, as its turn start's other orders do.
    hooks.enemy_death_check = [](order_list_t& orders, unit::unit_t& unit, turn_hp_t& record, unit_ptr& partner) {
        if (record.hp_delta == 0 && record.pops.empty()) {
            return false;
        }
        gather(unit, record, partner);
        enemy_death_check(unit, orders, view_of(record), partner);
        gathered_record().reset();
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
