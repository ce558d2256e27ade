/*
 * Runs the five wiring steps of the kinds and the thinking in one call.
 */
#include "battle/system/wiring_kinds.h"

namespace velmora::battle {

void connect_kinds_and_thinking() {
    connect_kinds_strike();
    connect_kinds_services();
    connect_resolution_rest();
    connect_kinds_thinking();
    connect_kinds_valets();
}

} // namespace velmora::battle
