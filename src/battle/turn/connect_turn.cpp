#include "battle/turn/connect_turn.h"

#include "battle/act/action.h"
#include "battle/ai/defeat_rules.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/sight.h"

namespace velmora::battle::turn {
namespace {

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

} // namespace

void connect_turn_start_rules() {
    connect_condition_advance();
    connect_npc_presence();
    connect_defeat_presentation();
}

} // namespace velmora::battle::turn
