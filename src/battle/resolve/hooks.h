#pragma once

#include "foundation/util/hook.h"

#include <cstdint>

namespace velmora::battle {
class main_t;
}
namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::logic {

/// What skill resolution asks of the parts of the battle that are not built on it: the floor run's own state. The
/// battle scene sets them; while one is empty it answers false or zero, so that no support skill fires.
struct use_hooks_t {
    /// The floor run's started flag.
    hook_t<bool(const main_t& run)> started;
    /// The third byte of the floor run's mode word.
    hook_t<std::int32_t(const main_t& run)> mode_value;
    /// The floor run's pending-action slot is filled.
    hook_t<bool(const main_t& run)> pending_action;
    /// The floor run's table of support skills lists the skill and does not bar the race.
    hook_t<bool(const main_t& run, std::int32_t skill_id, std::int32_t race)> support_available;
    /// Out of play: by the unit's own flag or its kind's test, and no holder keeps it alive.
    hook_t<bool(const unit::unit_t& unit)> is_active_unit;
};

[[nodiscard]] use_hooks_t& use_hooks();

} // namespace velmora::battle::logic
