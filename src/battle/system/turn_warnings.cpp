#include "battle/system/turn_warnings.h"

#include "battle/system/event_serial.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/driver/container.h"
#include "data/config.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "store/state/script_values.h"

#include <algorithm>

namespace velmora::battle {

namespace {

namespace config_id {
constexpr std::int32_t stage_count = 53;
constexpr std::int32_t first_threshold = 54;
constexpr std::int32_t threshold_stride = 3;
} // namespace config_id

/// btText 184 + stage is the stage's log line.
constexpr std::int32_t first_warning_text = 184;
/// Floors of kind 2 never warn.
constexpr std::int32_t unwarned_floor_kind = 2;

std::int32_t floor_kind() {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(data::ivalue_at(data::ivalue::floor_state)) >> 16) &
                                     0xFFu);
}

void fire_turn_warning(system_t& system, std::int32_t stage, bool silent) {
    Interface::interface_t& facade = system.facade();
    if (!silent) {
        const std::u16string& text = bt_text(text_group::general, first_warning_text + stage);
        facade.driver()->push(facade.push_log(event_serial(), text));
    }
    if (const auto& alert = turn_warning_hooks().alert) {
        alert(system, stage, silent);
    }
}

void check_scene_turn_warnings(system_t& system, bool silent) {
    turn_record_t& turn = system.turn();
    system.turn_start_marker = turn.turn_number;
    if (floor_kind() == unwarned_floor_kind) {
        return;
    }
    turn_warning_state_t state{system.warned_turns, system.next_warning_turns, system.next_warning_stage};
    const std::int64_t spent_wide = std::int64_t{turn.turn_number} - turn.base_turn;
    const auto spent = static_cast<std::int32_t>(std::clamp<std::int64_t>(spent_wide, INT32_MIN, INT32_MAX));
    check_turn_warnings(state, configured_turn_warnings(), spent, silent,
                        [&](std::int32_t stage) { fire_turn_warning(system, stage, silent); });
    system.warned_turns = state.warned_turns;
    system.next_warning_turns = state.next_warning_turns;
    system.next_warning_stage = state.next_warning_stage;
}

} // namespace

void check_turn_warnings(turn_warning_state_t& state, const turn_warning_stages_t& stages, std::int32_t spent,
                         bool silent, const std::function<void(std::int32_t stage)>& fire) {
    const auto fire_stage = [&](std::int32_t stage) {
        state.next_warning_turns = 0;
        state.warned_turns = spent;
        fire(stage);
    };
    if (state.next_warning_turns != 0) {
        if (state.next_warning_turns <= spent && state.next_warning_turns < turn_warning_state_t::none_pending) {
            fire_stage(state.next_warning_stage);
        }
        return;
    }
    state.next_warning_turns = turn_warning_state_t::none_pending;
    state.next_warning_stage = -1;
    for (std::int32_t stage = stages.count - 1; stage >= 0; --stage) {
        const std::int32_t threshold = std::max(0, stages.threshold(stage));
        if (threshold <= state.warned_turns) {
            return;
        }
        if (threshold <= spent) {
            fire_stage(stage);
            if (!silent) {
                return;
            }
        } else {
            state.next_warning_turns = threshold;
            state.next_warning_stage = stage;
        }
    }
}

turn_warning_stages_t configured_turn_warnings() {
    return {config_int_or(config_id::stage_count, 0), [](std::int32_t stage) {
                const std::int64_t id = config_id::first_threshold + std::int64_t{config_id::threshold_stride} * stage;
                return id > INT32_MAX ? 0 : config_int_or(static_cast<std::int32_t>(id), 0);
            }};
}

turn_warning_hooks_t& turn_warning_hooks() {
    static turn_warning_hooks_t hooks;
    return hooks;
}

void connect_turn_warnings() {
    scene_hooks().check_turn_warnings = check_scene_turn_warnings;
}

} // namespace velmora::battle
