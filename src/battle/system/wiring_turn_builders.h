#pragma once

/// The turn builders' questions about a reaction, answered by the npc decisions and the range rules at start-up.
namespace velmora::battle {

/// Whether an npc may use a skill now, and whether the skill reaches a target from a facing.
void connect_turn_builders();

} // namespace velmora::battle
