#pragma once

#include <cstdint>
#include <functional>

namespace velmora::battle {

class system_t;

/// Where the turn warnings of a floor stand.
struct turn_warning_state_t {
    /// The turns spent at the last stage that fired.
    std::int32_t warned_turns = 0;
    /// The threshold of the next pending stage: 0 not computed yet, `none_pending` when no stage is left.
    std::int32_t next_warning_turns = 0;
    /// That stage's index; -1 none.
    std::int32_t next_warning_stage = -1;

    static constexpr std::int32_t none_pending = 0x7FFFFFFF;
};

/// The warning stages of the tuning values: how many, and each one's turn threshold.
struct turn_warning_stages_t {
    std::int32_t count = 0;
    std::function<std::int32_t(std::int32_t stage)> threshold;
};

/// Fires the stages that `spent` turns have reached, through `fire`, which gets the stage. A normal check fires at
/// most one stage; a silent one brings the state up to date and may fire more than one.
void check_turn_warnings(turn_warning_state_t& state, const turn_warning_stages_t& stages, std::int32_t spent,
                         bool silent, const std::function<void(std::int32_t stage)>& fire);

/// The stages as the tuning values give them: the count at 53, stage i's threshold at 54 + 3i, below 0 counted as 0.
[[nodiscard]] turn_warning_stages_t configured_turn_warnings();

/// Connects the scene's turn-warning check. A stage that fires writes its line in the battle log and blinks the HUD's
/// alarm once, with its cue.
void connect_turn_warnings();

} // namespace velmora::battle
