#pragma once

/// The last questions of the effect kinds, the defeat rules and the attack, answered from the running scene.
namespace velmora::battle {

/// What a defeat leaves on the floor and in the store: kotodama and youkon events, record points and the token item.
void connect_kinds_rest_defeats();
/// The theft's configured loot, seals given to pack items and the player's passive-79 follow-up after a theft.
void connect_kinds_rest_services();

/// All of the above, once at start-up.
void connect_kinds_rest();

} // namespace velmora::battle
