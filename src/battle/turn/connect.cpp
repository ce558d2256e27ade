#include "battle/turn/connect.h"

#include "battle/ai/think.h"
#include "battle/resolve/hooks.h"
#include "battle/turn/item_marks.h"
#include "battle/turn/npc_phase.h"

namespace velmora::battle::turn {

void connect_turn_rules() {
    logic::use_hooks().mark_item_known = mark_item_known;
    npc_phase_services().think_npc = ai::think_in_phase;
}

} // namespace velmora::battle::turn
