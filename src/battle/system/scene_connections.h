#pragma once

namespace velmora::battle {

/// Gives the units and skill resolution what they ask of the battle scene and its floor run. Once at start-up, beside
/// the other battle rules.
void connect_battle_scene();

} // namespace velmora::battle
