#include "battle/system/wiring_npc_phase.h"

#include "battle/act/action.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/unit_steps.h"
#include "battle/kinds/companion_joining.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/targets.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/system.h"
#include "battle/turn/cell_events.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/scope_flush.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <optional>
#include <utility>

namespace velmora::battle {
namespace {

/// The step of a player's move: plain mode, no avoidance of traps, confusion may still send it astray.
constexpr std::int32_t plain_step_mode = 0;

void connect_uses(turn::npc_phase_services_t& services) {
    // A reactor that had to turn toward its target hands that to resolution as the use's confused byte.
    services.npc_act = [](act::order_list_t& orders, unit::unit_t& unit, logic::level_result_ctx_t& request,
                          bool facing_changed) {
        std::weak_ptr<act::action_t> step_action;
        (void)ai::npc_act(orders, step_action, unit, request,
                          {.confused = facing_changed ? std::uint8_t{1} : std::uint8_t{0}});
    };
    services.npc_act_begin = [](act::order_list_t& orders, unit::unit_t& player, logic::level_result_ctx_t& request,
                                bool facing_changed) {
        std::weak_ptr<act::action_t> step_action;
        (void)ai::npc_act_begin(orders, step_action, player, request,
                                {.confused = facing_changed ? std::uint8_t{1} : std::uint8_t{0}});
    };
    services.weapon_flick = [](act::order_list_t& orders, unit::unit_t& unit) {
        std::weak_ptr<act::action_t> step_action;
        return ai::use_equipped_item_backwards(orders, step_action, unit);
    };
    services.player_cell_event_scoped = [](act::order_list_t& orders, unit::player_unit_t& player, std::int32_t cell,
                                           const std::vector<gameid::UNIT_ID>& units) {
        turn::turn_battle_t* battle = turn::battle_of(player);
        if (battle == nullptr) {
            return;
        }
        turn::player_cell_event_scoped(
            player, cell, battle->sight_info(player), false, true,
            [&orders](unit::unit_t& unit, std::int32_t range, const std::shared_ptr<unsigned int>& token, bool quick) {
                turn::make_scope_orders(orders, unit, range, token, quick);
            },
            [&orders, &units](logic::scoped_t&& scope) {
                // The phase's blind flag is set by no rule: its flush asks for markers that are not blind.
                turn::flush_scoped_units(orders, std::move(scope), units, false, 2, false);
            });
    };
}

void connect_player_steps(npc_driver_hooks_t& hooks) {
    hooks.move_orders = [](act::order_list_t& orders, unit::player_unit_t& player, std::int32_t direction) {
        system_t* system = player.main();
        if (system == nullptr) {
            return;
        }
        ai::battle_npc_floor_t floor(*system);
        (void)ai::step_unit(floor, orders, player, plain_step_mode, false, direction, false);
    };
}

/// A fallen companion with passive 134 leaves a replacement request in the dungeon record; the next npc to think
/// takes it out and brings the new companion in.
void connect_joins(turn::npc_phase_services_t& services) {
    services.join_pending = [] { return data::dungeon_data().replacement.has_value(); };
    services.perform_join = [](act::order_list_t& orders) -> std::shared_ptr<unit::unit_t> {
        const std::optional<data::replacement_request_t> request =
            std::exchange(data::edit_dungeon_data().replacement, std::nullopt);
        if (!request) {
            return nullptr;
        }
        unit::unit_t* joined = kinds::join_replacement_companion(orders, *request);
        return joined != nullptr ? std::static_pointer_cast<unit::unit_t>(joined->shared_from_this()) : nullptr;
    };
}

/// An enemy is engaged when, on the floor as it stands, it reaches the phase's unit or any other unit that it may
/// strike: in the phase unit's room, the acting order puts it before a touching enemy that is not.
void connect_engagement() {
    turn::engagement_rule() = [](unit::unit_t& unit, unit::unit_t& phase_unit) {
        system_t* system = unit.main();
        if (system == nullptr) {
            return false;
        }
        ai::battle_npc_floor_t floor(*system);
        const logic::battle_scene_t& scene = floor.scene();
        const logic::body_t* from = nullptr;
        const logic::body_t* to = nullptr;
        for (const logic::body_t& body : scene.units()) {
            from = body.unit.get() == &unit ? &body : from;
            to = body.unit.get() == &phase_unit ? &body : to;
        }
        if (from == nullptr) {
            return false;
        }
        return (to != nullptr && logic::unit_reaches_unit(scene, *from, *to)) || logic::any_unit_in_reach(scene, *from);
    };
}

} // namespace

void connect_npc_phase_services() {
    connect_uses(turn::npc_phase_services());
    connect_joins(turn::npc_phase_services());
    connect_player_steps(npc_driver_hooks());
    connect_engagement();
}

} // namespace velmora::battle
