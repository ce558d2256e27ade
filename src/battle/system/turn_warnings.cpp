#include "battle/system/turn_warnings.h"

#include "battle/system/event_serial.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "core/driver/container.h"
#include "data/config.h"
#include "data/text/message.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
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

/// Battle message 184 + stage is the stage's log line. The general texts of the same numbers are the camp's.
constexpr std::int32_t first_warning_text = 184;
/// Floors of kind 2 never warn.
constexpr std::int32_t unwarned_floor_kind = 2;

std::int32_t floor_kind() {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(data::ivalue_at(data::ivalue::floor_state)) >> 16) &
                                     0xFFu);
}

/// A warning stops the alarm at the end of its first blink: the cue sounds, the picture fades in, holds and fades
/// out, and the siren, which would start later, never does.
constexpr double warning_blink_seconds =
    Interface::override_image_t::fade_in_seconds + Interface::override_image_t::hold_seconds;

/// The HUD's alarm for a warning: one blink with its cue. A roused floor's alarm already blinks and stays the floor's
/// to end, so a warning on such a floor, or one that meets a floor roused meanwhile, leaves it alone. A silent check
/// only brings the counts up to date after a restore, and shows nothing.
void push_warning_alert(system_t& system, bool silent) {
    if (silent || system.global_state().alert) {
        return;
    }
    Interface::interface_t& facade = system.facade();
    const std::weak_ptr<system_t> weak = system.shared_from(&system);
    const auto end_blink = [weak] {
        const std::shared_ptr<system_t> scene = weak.lock();
        if (!scene || scene->global_state().alert || !scene_hooks().cockpit) {
            return;
        }
        if (Interface::cockpit_t* const hud = scene_hooks().cockpit(*scene)) {
            hud->alert(false);
        }
    };
    static_cast<void>(facade.driver()
                          ->push(facade.show_alert(true))
                          ->push(facade.wait_time(warning_blink_seconds))
                          ->push(facade.call(end_blink)));
}

void fire_turn_warning(system_t& system, std::int32_t stage, bool silent) {
    // Each stage's cells come in threes, its turns, its haze and its rate: from now on the floor pays its rewards at
    // the rate of the stage that fired last.
    system.rewards.rate_index = stage;
    Interface::interface_t& facade = system.facade();
    if (!silent) {
        facade.driver()->push(facade.push_log(event_serial(), bt_text_expand(first_warning_text + stage)));
    }
    // The stage's haze settles over the floor, and thickens with every later stage; the silent check of a restore
    // brings it back at once.
    static_cast<void>(facade.driver()->push(facade.show_miasma(stage, silent)));
    push_warning_alert(system, silent);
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

void connect_turn_warnings() {
    scene_hooks().check_turn_warnings = check_scene_turn_warnings;
}

} // namespace velmora::battle
