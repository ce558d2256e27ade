#include "battle/system/play_turn_deaths.h"

#include "battle/ai/defeat_lines.h"
#include "battle/ai/defeat_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/system/system.h"
#include "battle/turn/appearance_orders.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

namespace velmora::battle {

void hide_dead_unit(act::order_list_t& orders, unit::unit_t& unit, const unit::unit_t* partner) {
    // The hold's other unit is the dead unit's own, whose release goes with the fall: the step's partner may hold, or
    // be held by, someone else.
    if (const std::shared_ptr<unit::unit_t> held = ai::hold_partner(unit); held && held->hp() >= 1.0) {
        turn::present_condition_7_change_orders(orders, *held, &unit);
    }
    turn::present_condition_7_change_orders(orders, unit, partner);
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&unit)) {
        // A unit whose appearance is still pending shows itself for its death; any other leaves the view.
        if (npc->appear_token) {
            turn::emplace_show_t(*npc, orders, true, nullptr);
        } else {
            turn::hide_npc_orders(*npc, orders, nullptr);
        }
    }
}

void kill_unit_growth(act::order_list_t& orders, unit::unit_t& unit, std::int32_t kind,
                      const std::shared_ptr<unit::unit_t>& partner) {
    ai::kill_unit_growth(orders, nullptr, unit, kind, partner);
}

void record_player_defeat(unit::unit_t& player, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause) {
    // The caller keeps the player alive while its orders still name it.
    if (system_t* system = player.main()) {
        system->remove_unit(player.id());
    }
    const info::unitinf_t* source = cause[0] != 0 ? info::find_unitinf(cause[0]) : nullptr;
    ai::record_run_result(nullptr, player, cause_kind, source);
}

} // namespace velmora::battle
