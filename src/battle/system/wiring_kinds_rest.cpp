/*
 * Joins the defeat wiring and the service wiring in one call.
 */
#include "battle/system/wiring_kinds_rest.h"

namespace velmora::battle {

void connect_kinds_rest() {
    connect_kinds_rest_defeats();
    connect_kinds_rest_services();
}

} // namespace velmora::battle
