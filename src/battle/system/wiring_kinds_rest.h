#pragma once

#include "data/game_id.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The last questions of the effect kinds, the defeat rules and the attack, answered from the running scene.
namespace velmora::battle {

/// The log lines of the conditions that a fallen unit's passive 125 gave the receiver: who received them, then each
/// change of a condition against the receiver's conditions before the grant.
[[nodiscard]] std::vector<std::u16string> granted_condition_lines(const unit::unit_t& receiver,
                                                                  const std::vector<gameid::CONDITION_ID>& conditions,
                                                                  const std::vector<std::int32_t>& before);

/// What a defeat leaves on the floor and in the store: kotodama and youkon events, record points and the token item.
void connect_kinds_rest_defeats();
/// The theft's configured loot, seals given to pack items and the player's passive-79 follow-up after a theft.
void connect_kinds_rest_services();

/// All of the above, once at start-up.
void connect_kinds_rest();

} // namespace velmora::battle
