#pragma once

/// Skill resolution's questions about the floor run, answered by the scene at start-up.
namespace velmora::battle {

/// The floor's width and the removal of its kind-4 objects.
void connect_resolution_floor();

} // namespace velmora::battle
