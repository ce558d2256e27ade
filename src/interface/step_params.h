#pragma once

#include "interface/interface.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace velmora::Interface {

/// A lunge of an actor: out to a point along an arc, a stay, and back along a second arc. Every argument is named at
/// its call.
struct step_params_t {
    /// Where the actor starts and comes back to.
    cell_t cell;
    /// 0 to 7; 8 or more steps in no direction.
    std::int32_t direction = 8;
    float out_height = 0;
    double out_time = 0.1;
    /// From the command's start to the moment the actor starts back.
    double return_moment = 0;
    /// NaN is 0.1 s.
    double back_time = std::numeric_limits<double>::quiet_NaN();
    /// The counted move that the user's step carries; empty for targets.
    std::shared_ptr<warp_t> warp;
    /// In cells along the direction; a diagonal goes √2 times as far. Unused with a target point.
    float reach = 0;
    /// Where the actor steps to instead, in cell units.
    std::optional<cell_point_t> target;
    /// NaN is three quarters of the out height.
    float back_height = std::numeric_limits<float>::quiet_NaN();
};

/// A jump of an actor onto a point of another actor's body. Every argument is named at its call.
struct dynamic_params_t {
    /// Three values that the rules pass along; the jump does not use them.
    std::int32_t value = 0;
    std::int32_t direction = 0;
    std::int32_t facing = 0;
    /// The actor jumped onto, and the index of the locator on its body that the actor lands on.
    gameid::UNIT_ID target = 0;
    std::int32_t locator = 0;
    /// The top of the hop above the straight path, in world units.
    float hop = 0;
    double duration = 0;
};

} // namespace velmora::Interface
