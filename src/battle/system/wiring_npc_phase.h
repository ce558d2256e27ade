#pragma once

/// The npc phase's services that the npc decisions, the turn code and the store provide, tied at start-up.
namespace velmora::battle {

/// An npc's chosen use and the weapon flick, the phase-end cell event of the player, the footer text of an item, the
/// items an enemy carries and the player's step orders.
void connect_npc_phase_services();

} // namespace velmora::battle
