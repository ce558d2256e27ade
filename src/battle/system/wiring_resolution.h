#pragma once

/// Skill resolution's questions about the floor run, answered by the scene at start-up.
namespace velmora::battle {

/// The floor's width and the removal of its kind-4 objects; also connects the reset of the support rolls' streams to
/// the game state's reset.
void connect_resolution_floor();
/// Empties the support rolls' streams whenever the game state is reset or loaded.
void connect_support_reset();

} // namespace velmora::battle
