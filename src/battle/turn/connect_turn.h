#pragma once

namespace velmora::battle::turn {

/// Lets the units answer through the turn rules: their condition advance and the npcs' hiding and showing. Called once
/// at start-up, beside the other battle rules.
void connect_turn_start_rules();

} // namespace velmora::battle::turn
