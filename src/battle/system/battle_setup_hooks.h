#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

/// What the scripts' set-up asks of parts of the battle that connect to it. Each one that is empty does nothing and
/// answers false or 0.
namespace velmora::battle {

class system_t;

struct setup_hooks_t {
    /// The floor's first items from the drop floor's lists.
    std::function<bool(system_t&)> add_initial_items;
    /// A reward item at a floor cell (a coordinate not given takes the floor's first room); its answer.
    std::function<std::int32_t(system_t&, math::point_t cell, std::int32_t a, float r, std::int32_t n, bool flag)>
        add_reward_item;
    /// The ids of the deviltry records available to the party, as the battle last built them.
    std::function<std::vector<std::int32_t>(system_t&)> deviltry_view;
    /// Makes the next view be built again.
    std::function<void()> deviltry_changed;
};
[[nodiscard]] setup_hooks_t& setup_hooks();

} // namespace velmora::battle
