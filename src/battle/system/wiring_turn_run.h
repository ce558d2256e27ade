#pragma once

/// The turn loop in play: the floor run's turn step, the player's menu actions and queued actions, the npcs'
/// automatic actions, deaths and the npc phase's services, each tied to the rule that owns it.
namespace velmora::battle {

/// Connects the floor run's turn hooks; called once at start-up.
void connect_turn_run();

} // namespace velmora::battle
