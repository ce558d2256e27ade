#pragma once

/// What the effect kinds ask of the battle that runs, answered by the scene at start-up.
namespace velmora::battle {

/// The floor's setting record and level, its units, party, floor objects and traps, their removal, placement tests,
/// and the log and darkness orders of a departure.
void connect_kind_services();

} // namespace velmora::battle
