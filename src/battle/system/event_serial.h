#pragma once

#include <cstdint>

namespace velmora::battle {

/// The program-wide count of battle events. A battle's start sets it to 1; making a game-state interface, each
/// floor-objects step and each script event add 1. Log lines carry the value current when they are built.
[[nodiscard]] std::uint64_t& event_serial();
/// Adds 1 and answers the new value.
std::uint64_t advance_event_serial();

} // namespace velmora::battle
