/*
 * Gives the numbered flags one way to be read and stored, wherever their values live. Two are
 * answered by functions of their own, and storage_of() finds a reference for the others, either in
 * own_flags or in the settings, run state or frame requests. A flag's number is also its index
 * into names and own_flags, so the order of the enumeration and of the names must agree.
 */
#include "scenario/state/flags.h"

#include "foundation/system/log.h"
#include "process/run_state.h"
#include "scenario/state/waits.h"
#include "settings/settings.h"

#include <array>

namespace scenario {
namespace {

// The empty entries at 9, 10 and 15 hold the places of the player's settings. Removing one would
// shift every later name onto the wrong flag.
constexpr std::array<std::string_view, flag_count> names{
    " LoadEnable",
    " SaveEnable",
    " RestartEnable",
    " MsgAutoMode",
    " DisableSkip",
    " DisableLog",
    " DisableRecord",
    " DisableSystemMenu",
    " DisableInput",
    "",
    "",
    " DisableSavePoint",
    " DisableSelSkip",
    " SSUploadEnable",
    " MsgSkipFlag",
    "",
    " SkipRender",
    " MsgUpper",
    " FaceRight",
    " MultiMsg",
    " CancelLoadSkip",
    " EnableRealtimeScene",
    " StrictWaitSkipped",
    " MsgSkipMode",
    " DisableCtrlSkip",
    " ThumbnailMosaic",
    " DebugMsgFlag",
};

std::array<bool, flag_count> own_flags{};

/// Some flags are views of values that lower layers own.
bool& storage_of(flag_t flag) {
    switch (flag) {
    // Callers get the owner's variable itself: storing false in disable_system_menu sets quitting
    // to false.
    case flag_t::disable_system_menu: return run_state().quitting;
    case flag_t::adv_effect_enable: return settings::scenario().adv_effect_enable;
    case flag_t::movie_skip: return settings::scenario().movie_skip;
    case flag_t::skip_low_cancel: return settings::message().skip_low_cancel;
    case flag_t::skip_render: return frame_requests().skip_draw;
    // A number outside 0 to 26, negative ones included, makes at() throw instead of touching other
    // memory.
    default: return own_flags.at(static_cast<std::size_t>(flag));
    }
}

} // namespace

bool has_flag(flag_t flag) {
    switch (flag) {
    case flag_t::strict_wait_skipped: return strict_wait().was_skipped();
    case flag_t::debug_output: return debug_output_flag();
    default: return storage_of(flag);
    }
}

void store_flag(flag_t flag, bool value) {
    switch (flag) {
    case flag_t::strict_wait_skipped:
        // As true is ignored, a flag_scope_t that found this flag set cannot set it again when it
        // ends.
        if (!value) {
            strict_wait().forget_outcome();
        }
        break;
    case flag_t::debug_output: set_debug_output_flag(value); break;
    default: storage_of(flag) = value;
    }
}

std::string_view flag_name(flag_t flag) {
    return names.at(static_cast<std::size_t>(flag));
}

void reset_scene_flags() {
    using enum flag_t;
    for (const flag_t flag : {load_enable, save_enable, restart_enable}) {
        store_flag(flag, true);
    }
    // Flags in neither list keep their values, among them the player's settings, multi_msg and
    // debug_output.
    for (const flag_t flag : {skip_request, disable_skip, disable_ctrl_skip, disable_system_menu, disable_input,
                              disable_log, disable_record, disable_save_point, disable_sel_skip, auto_mode, skip_active,
                              skip_render, cancel_load_skip, realtime_scene, thumbnail_mosaic, ss_upload_enable}) {
        store_flag(flag, false);
    }
}

void clear_flags() {
    // Values that live elsewhere are not touched. Unlike after reset_scene_flags(), loading,
    // saving and restarting are off.
    own_flags = {};
}

} // namespace scenario
