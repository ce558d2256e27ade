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

} // namespace velmora::Interface
