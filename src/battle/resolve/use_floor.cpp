/*
 * Gives access to a run's resolution state, which is made on first request and shared by later
 * ones.
 */
#include "battle/resolve/hooks.h"
#include "battle/resolve/reaction.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"

namespace velmora::battle {

logic::use_floor_t& main_t::resolution() {
    if (!resolution_) {
        resolution_ = std::make_shared<logic::use_floor_t>();
    }
    return *resolution_;
}

} // namespace velmora::battle

namespace velmora::battle::logic {

// Null for a unit without a run, so test the result.
use_floor_t* use_floor_of(const unit::unit_t& unit) {
    const auto run = use_hooks().run_of(unit);
    return run ? use_hooks().use_floor(*run) : nullptr;
}

} // namespace velmora::battle::logic
