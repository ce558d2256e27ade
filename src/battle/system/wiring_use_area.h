#pragma once

#include "battle/resolve/hooks.h"

#include <vector>

namespace velmora::battle {

/// The units and cells that a use strikes: the area rules over the user's battle, as resolution asks for them. None
/// for a user outside a battle.
[[nodiscard]] std::vector<logic::area_entry_t> collect_use_area(const logic::area_request_t& request);

/// Lets resolution find the targets of a use on the battle's floor. Once at start-up.
void connect_use_area();

} // namespace velmora::battle
