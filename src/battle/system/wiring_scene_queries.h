#pragma once

/// The floor run's range searches and unit queries, answered by the target rules on the scene's floor at start-up.
namespace velmora::battle {

/// The unit of a class that the player's reach finds toward a direction, and whether a unit is out of play.
void connect_scene_queries();

} // namespace velmora::battle
