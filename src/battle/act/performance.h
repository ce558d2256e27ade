#pragma once

#include "battle/act/participant.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora::battle::act {

/// What the timed parts of an action read beside its user and its targets. The action order fills it before the
/// motion plays; the lists point into the action's subjects, which never move.
struct performance_t {
    static constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();

    /// The targets that were hit, in the order they were hit.
    std::vector<subject_t*> hits;
    /// The targets that fire back.
    std::vector<subject_t*> second_hits;
    /// Where the action's effect lands.
    math::rect_t effect_area{no_cell, no_cell, no_cell, no_cell};
    /// The state of the action's override record; none without one. Effects play only in state 1.
    std::optional<std::int32_t> override_state;
    /// The race of the partner who speaks for the user; 0 none.
    gameid::RACE_ID partner_speaker = 0;
    /// The race of the partner who supports the user; 0 none.
    gameid::RACE_ID partner = 0;
    /// The companions that the action flashes.
    std::vector<gameid::UNIT_ID> valets;
    /// The puppets to build before they appear; emptied by the first part that preloads them.
    std::shared_ptr<std::vector<std::int32_t>> preload;
    /// What the action's effects are played with, handed to the stage as it is.
    std::shared_ptr<const void> effect_options;
    /// Hit marks go to the user's area instead of each target's.
    bool marks_at_user = false;
    /// The units that the user carries along, and the cell each ends on.
    std::map<gameid::UNIT_ID, math::point_t> carried;
    /// The targets whose status asks the view to come back to them at the end.
    std::set<gameid::UNIT_ID> regarded;
};

} // namespace velmora::battle::act
