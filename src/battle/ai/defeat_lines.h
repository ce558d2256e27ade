#pragma once

#include "battle/ai/defeat_rules.h"

namespace velmora::battle::act {
class action_t;
}

namespace velmora::battle::ai {

/// The callbacks of a defeat during a use: its gains become log lines of the use's presentation order.
[[nodiscard]] defeat_callbacks_t defeat_suborder_callbacks(act::action_t& order);

} // namespace velmora::battle::ai
