#pragma once

#include "battle/system/unit_actors.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>

namespace velmora::battle {

/// The pursuer's arrival after the node: the player's actor takes the pursuer's along, and unless the mode is 1 the
/// pursuer's actor is shown at once while the pursuer lives, its next change at once or at the fader's pace by the
/// arrival's fade mode. Answers the last command of the arrival, to push more onto; nothing without a player or a node
/// to follow.
[[nodiscard]] Interface::node_ptr play_bogey_arrival(system_t& system, unit::bogey_unit_t& pursuer,
                                                     const bogey_arrival_t& arrival, const Interface::node_ptr& after,
                                                     std::int32_t mode);

/// Lets a restored floor show its units and the objects lying on it again, with the pursuer carried by the player, and
/// hides the traps not yet found. Once at start-up.
void connect_floor_show();

} // namespace velmora::battle
