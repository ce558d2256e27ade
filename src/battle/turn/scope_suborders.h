#pragma once

#include "battle/logic/scoped.h"
#include "battle/turn/turn_battle.h"

#include <cstdint>

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::turn {

/// Empties a rule scope into suborders of an action: hides, discards, the blind wish and the markers, in that order.
void flush_scoped_so(act::action_t& action, logic::scoped_t&& scope, std::uint8_t quick, std::int32_t blind_request,
                     bool force_markers);
/// Refreshes the condition marks on the unit's actor inside an action.
void actor_condition_suborder(act::action_t& action, const unit::unit_t& unit, std::int32_t mode);

} // namespace velmora::battle::turn
