#include "battle/turn/connect_turn.h"

#include "battle/turn/condition_advance.h"
#include "battle/turn/sight.h"

namespace velmora::battle::turn {

void connect_turn_rules() {
    connect_condition_advance();
    connect_npc_presence();
}

} // namespace velmora::battle::turn
