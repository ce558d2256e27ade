#pragma once

#include "battle/act/action.h"
#include "data/tables/skill.h"

#include <memory>

namespace velmora::battle::unit {
class ltrap_t;
class player_unit_t;
} // namespace velmora::battle::unit

/// The act that a trap going off plays on the stage, before its strike: the trap acts, the player is its subject.
namespace velmora::battle {

/// What every trap's act is made from, made once on first use: a use of nothing, with no motion, area or effect of its
/// own, so that the act shows the trap before the player and nothing else.
[[nodiscard]] const info::skillinf_t& trap_action_definition();

/// The trap's act. A trap is no unit: its user record is made from the floor object (its id, record and cell, keeping
/// its facing and speaking no line), and the player, its subject, counts as reached, since the act has nothing of its
/// own to miss with.
[[nodiscard]] std::shared_ptr<act::action_t> make_trap_action(const unit::ltrap_t& trap,
                                                              const unit::player_unit_t& player);

} // namespace velmora::battle
