#pragma once

/// The rule flags of the battle's difficulty, as the attack, the effect kinds and skill resolution read them.
namespace velmora::battle {

/// Bit 1 spends no MP, bit 2 the player's side never falls to a hit, bit 4 it takes one damage at most, bit 5 no TP
/// is spent or taken from it.
void connect_floor_rules();

} // namespace velmora::battle
