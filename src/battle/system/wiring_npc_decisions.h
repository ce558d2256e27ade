#pragma once

/// The npc decisions' hooks, tied to the battle scene and the act orders at start-up.
namespace velmora::battle {

/// The order that shows a step, the floor's stopped time and the player's affected units of this phase.
void connect_npc_decisions();

} // namespace velmora::battle
