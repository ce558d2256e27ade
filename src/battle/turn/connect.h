#pragma once

namespace velmora::battle::turn {

/// Gives skill resolution the turn presentation's rules that it asks for (marking a used item known), and the npc
/// phase the npc decisions.
void connect_turn_rules();

} // namespace velmora::battle::turn
