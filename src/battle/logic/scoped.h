#pragma once

#include "data/game_id.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace velmora::battle::logic {

/// The marker state that outlives scopes: the blind wish last shown (0 unset, 1 blind, 2 not blind) and the markers
/// shown. It lives in the player controller's record of known objects.
struct marker_state_t {
    std::int32_t blind = 0;
    std::set<gameid::UNIT_ID> markers;
};

/// What a group of rule steps wants shown, flushed into orders or suborders when the group ends.
struct scoped_t {
    /// Objects whose presentation is to be dropped.
    std::vector<std::shared_ptr<const void>> discards;
    /// The pending markers.
    std::set<gameid::UNIT_ID> markers;
    bool markers_dirty = false;
    marker_state_t* shown = nullptr;
    /// Units to hide: the unit, the target alpha, and the object the hide lasts for.
    std::vector<std::tuple<gameid::UNIT_ID, double, std::weak_ptr<const void>>> hides;
};

using scope_flush_t = std::function<void(scoped_t&&)>;

} // namespace velmora::battle::logic
