#pragma once

#include "data/game_id.h"

#include <memory>
#include <set>

namespace velmora::battle::turn {

/// The enemies' exclamation marks as the player's sight keeps them: the enemies that went out of sight, those that
/// have just come into it unawares, and the guard that the sight's discard holds until their coming has played. Once
/// the guard is gone, the floor step shows the player's notice for them.
struct exclamation_sets_t {
    std::set<gameid::UNIT_ID> quiet;
    std::set<gameid::UNIT_ID> alert;
    std::weak_ptr<const void> guard;
};

} // namespace velmora::battle::turn
