#pragma once

#include "platform/math/geometry.h"

#include <cstdint>

namespace velmora::battle {

class system_t;

/// Turn the floor events that the store recorded during the turn into requests for the scripts' labels "capture",
/// "youkon" and "kotodama", each distinct event once, in the order of first appearance. The floor run does not take
/// input until the last of a call's requests has started. True when any was queued.
bool request_capture_scripts(system_t& system);
bool request_youkon_scripts(system_t& system);
bool request_kotodama_scripts(system_t& system);

/// A cell number of the current floor as a cell; both coordinates the smallest int32 for a number off the floor.
[[nodiscard]] math::point_t event_cell(std::int32_t index);

} // namespace velmora::battle
