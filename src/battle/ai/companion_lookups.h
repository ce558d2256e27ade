#pragma once

#include "data/game_id.h"
#include "data/random/weighted_list.h"

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle::unit {
class valet_unit_t;
}

/// What the defeat rules look up about companions in the data and the store.
namespace velmora::battle::ai {

/// The races that a skill may call in place of a fallen companion: the first list of the skill's parameters, each
/// race that has a unit record at its own weight, in order, without the entries of the given race.
[[nodiscard]] weighted_list_t<const info::unitinf_t*> ids_without(gameid::SKILL_ID skill, gameid::RACE_ID race);

/// Whether the companion is among the active companions of the store, by its store key.
[[nodiscard]] bool valet_avalet_value(const unit::valet_unit_t& companion);

} // namespace velmora::battle::ai
