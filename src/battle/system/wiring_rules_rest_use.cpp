#include "battle/kinds/message_kinds.h"
#include "battle/resolve/hooks.h"
#include "battle/system/wiring_rules_rest.h"

namespace velmora::battle {

void connect_use_rules_rest() {
    logic::use_hooks_t& hooks = logic::use_hooks();
    // When a use fells the floor's last flagged foe every reservation ends at once; otherwise only those of the units
    // that it felled.
    hooks.cancel_reservations = logic::cancel_reservations;
}

} // namespace velmora::battle
