#pragma once

/// The answers that a use sets off: counterattacks, reaction skills, assists and support skills wait in the floor run's
/// reaction queues until the npc phase plays them.
namespace velmora::battle {

/// Support skills roll only once the battle has started: the scene's set-up has ended and its floor run is open.
void connect_reactions();

} // namespace velmora::battle
