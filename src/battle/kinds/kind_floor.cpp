/*
 * Keeps the one hook, made on first call, that finds a unit's floor.
 */
#include "battle/kinds/kind_floor.h"

namespace velmora::battle::logic {

hook_t<kind_floor_t*(const unit::unit_t& unit)>& kind_floor_of() {
    static hook_t<kind_floor_t*(const unit::unit_t& unit)> hook;
    return hook;
}

} // namespace velmora::battle::logic
