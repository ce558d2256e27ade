#pragma once

#include "stratum/layout.h"

#include <functional>

namespace velmora::battle {

class system_t;

/// What the floor load asks of parts that connect to it.
struct floor_load_hooks_t {
    /// The race distributer forgets its remaining draws and fills them again for the new floor.
    std::function<void(system_t&)> refill_races;
    /// Builds a layout into the scene's floor; the scene's own builder while empty. Tests give a small fixed floor.
    std::function<bool(system_t&, const stratum::layout_source_t&)> build_layout;
};
[[nodiscard]] floor_load_hooks_t& floor_load_hooks();

} // namespace velmora::battle
