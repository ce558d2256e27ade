#pragma once

#include "battle/system/floor_objects.h"

#include <vector>

namespace velmora::battle {

/// A trap goes off under the player: its lines and the guard roll, its action, its presentation, its removal or
/// reveal, and for the traps that lead off the floor the question whose answer ends the battle with result 4.
step_result_t activate_trap(main_t& run, unit::ltrap_t& trap, unit::player_unit_t& player, std::vector<log_line_t>& log,
                            bool passed_over);

/// The guard roll of a stepped trap: a the draw of the configured chance, s the passive-13 sum of the party.
[[nodiscard]] bool guard_outcome(bool a, double s, const std::function<bool(double)>& draw);

} // namespace velmora::battle
