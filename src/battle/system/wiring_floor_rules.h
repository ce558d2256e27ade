#pragma once

/// The rule flags of the battle's difficulty and the floor's kind, as the attack, the effect kinds, skill resolution
/// and the npc skill use read them.
namespace velmora::battle {

/// Bit 1 spends no MP, bit 2 the player's side never falls to a hit, bit 4 it takes one damage at most, bit 5 no TP
/// is spent or taken from it. The floor's kind is the kind byte of its state word.
void connect_floor_rules();

} // namespace velmora::battle
