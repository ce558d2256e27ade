#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <map>

namespace velmora::battle::logic {

/// What a walk leaves in its user's snapshot: how far it went, from where, and where the companions that it pushed
/// aside went.
struct move_record_t {
    /// The Chebyshev distance from start to end.
    std::int32_t distance = 0;
    bool set = true;
    math::point_t start;
    std::map<gameid::UNIT_ID, math::point_t> displaced;
};

} // namespace velmora::battle::logic
