#pragma once

namespace velmora::battle {

/// Gives the stage's effects their owners: the dust a move leaves, the singly screen flash on the battle's screen,
/// and the table effects of actions with their launches (screen flash, item flight, thrown weapon, effects by
/// number kept by the stage until they end).
void connect_stage_effect_links();

} // namespace velmora::battle
