/*
 * Plugs rules into the hook tables of skill resolution, the npc phase and the units.
 */
#include "battle/turn/connect.h"

#include "battle/ai/think.h"
#include "battle/resolve/hooks.h"
#include "battle/turn/item_marks.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/unit_answers.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"

namespace velmora::battle::turn {

void connect_turn_rules() {
    logic::use_hooks().mark_item_known = mark_item_known;
    npc_phase_services().think_npc = ai::think_in_phase;
    unit::unit_hooks().player_attach_to_actor = [](unit::unit_t& player) {
        const auto& facade_of = unit::unit_hooks().facade;
        // The facade hook is looked up when the player attaches, so it may be set after this
        // function ran. Without it or an actor, nothing is attached.
        if (player.main() == nullptr || !facade_of) {
            return;
        }
        if (Interface::interface_t* facade = facade_of(*player.main())) {
            attach_player_take_along(player, *facade);
        }
    };
}

} // namespace velmora::battle::turn
