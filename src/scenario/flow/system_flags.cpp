/*
 * Gives scripts numbered access to the flags, and carries out what a change brings with it. Writes
 * go through set_system_flag(), which turns some flags away, sends the skip flags to the skip
 * switch, and for the others runs apply_consequences() before storing the value. A reset uses the
 * same path, so it has the same consequences.
 */
#include "scenario/flow/system_flags.h"

#include "process/run_state.h"
#include "scenario/entries/stage.h"
#include "scenario/flow/modes.h"
#include "scenario/message/back_log.h"
#include "scenario/message/slots.h"
#include "scenario/state/flags.h"

namespace scenario {
namespace {

bool is_flag(std::int32_t number) {
    return number >= 0 && number < flag_count;
}

void apply_consequences(flag_t flag, bool before, bool value) {
    switch (flag) {
    case flag_t::auto_mode:
        if (!value) {
            end_auto_mode();
        }
        break;
    case flag_t::disable_input:
        if (value) {
            end_auto_mode();
        }
        // Disabling input also withdraws the skip request, as disabling skip does. Switching
        // either flag off changes nothing else.
        [[fallthrough]];
    case flag_t::disable_skip:
        if (value) {
            store_flag(flag_t::skip_request, false);
        }
        break;
    case flag_t::disable_log:
        if (before) {
            msgwin_state().Close();
        }
        break;
    case flag_t::skip_render: frame_requests().present_again = value; break;
    case flag_t::multi_msg:
        // Only a real change clears the slots; writing the same value again keeps their text.
        if (value != before) {
            clear_both_slots();
        }
        break;
    case flag_t::realtime_scene:
        // Writing true starts the clock even if the flag was already on.
        if (value) {
            start_realtime_clock();
        }
        break;
    default: break;
    }
}

} // namespace

bool get_system_flag(std::int32_t number) {
    return is_flag(number) && has_flag(static_cast<flag_t>(number));
}

bool set_system_flag(std::int32_t number, bool value) {
    if (!is_flag(number)) {
        return false;
    }
    const auto flag = static_cast<flag_t>(number);
    // Read before the consequences run, since they need the old value and the script gets it as
    // the answer.
    const bool before = has_flag(flag);
    switch (flag) {
    case flag_t::disable_system_menu:
    case flag_t::skip_low_cancel:
    case flag_t::strict_wait_skipped: return false;
    case flag_t::skip_active:
    case flag_t::skip_request:
        if (value != before) {
            // A held key skips without a request, and the switch would then turn the request on.
            store_flag(flag_t::skip_request, !value);
            toggle_skip();
        }
        return false;
    default:
        apply_consequences(flag, before, value);
        store_flag(flag, value);
        return before;
    }
}

void reset_system_flag(std::int32_t number) {
    switch (const auto flag = static_cast<flag_t>(number)) {
    case flag_t::adv_effect_enable:
    case flag_t::movie_skip: break;
    // Stored directly, because set_system_flag() refuses this flag.
    case flag_t::strict_wait_skipped: store_flag(flag, false); break;
    // Numbers that are no flag's land here too, and set_system_flag() turns them away.
    default:
        set_system_flag(number,
                        flag == flag_t::load_enable || flag == flag_t::restart_enable || flag == flag_t::debug_output);
    }
}

} // namespace scenario
