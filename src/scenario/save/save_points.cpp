/*
 * Joins the scenario to the store's saves. Scripts set save points, which restart the count of
 * progress and build the save image, while the hooks let the store ask for the current point,
 * attach snapshots, and reset and replay the scene on loading.
 */
#include "scenario/save/save_points.h"

#include "foundation/system/log.h"
#include "scenario/flow/replay.h"
#include "scenario/flow/reset.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "store/save/hooks.h"
#include "store/save/save_game.h"

namespace scenario {
namespace {

using namespace velmora::data;

// Needs at least two frames. The innermost is last, and its caller just before it.
void warn_of_nesting(std::span<const SScriptFrame> frames) {
    const SScriptFrame& inner = frames.back();
    const SScriptFrame& caller = frames[frames.size() - 2];
    DebugPrintUtf8("Save: warning. save nest(%d) \"%s\" [%s]", frames.size(), inner.base_name, inner.label);
    DebugPrintUtf8("                     caller \"%s\" [%s]", caller.base_name, caller.label);
}

save_point_t way_to_current_page() {
    save_point_t point = progress().point();
    if (!progress().counts_from_label() || has_flag(flag_t::disable_save_point)) {
        // With page 0, the way ends at the save point itself and no pages are counted from it.
        point.page = 0;
    }
    return point;
}

void on_loaded() {
    for (const flag_t flag : {flag_t::load_enable, flag_t::save_enable, flag_t::restart_enable}) {
        store_flag(flag, true);
    }
    store_flag(flag_t::ss_upload_enable, false);
    mark_music_for_restart();
}

} // namespace

void set_save_point(std::u16string_view title, std::string_view label, bool auto_save) {
    // Points passed in a fast-forward change nothing, so progress and image stay as they were.
    if (fast_forwarding()) {
        return;
    }
    if (const auto frames = script_call_stack(); frames.size() > 1) {
        warn_of_nesting(frames);
        return;
    }
    // Progress restarts even when saving is disabled; only the image depends on that flag. A
    // nested call has returned before this and leaves the count alone.
    progress().restart(label.empty());
    if (has_flag(flag_t::save_enable)) {
        // A title that starts with "*" stands for the previous one, which the image keeps.
        build_save_image({.title = title, .label = label, .save = auto_save});
    }
}

void connect_saves() {
    save_hooks_t& hooks = save_hooks();
    hooks.save_point = way_to_current_page;
    hooks.write_snapshot = write_snapshot_to_save;
    hooks.auto_saved = [](slot_t slot) {
        // The slot waits for a quiet frame, since the picture at this moment may be of a scene in
        // motion.
        if (!fast_forwarding()) {
            add_pending_save(slot);
        }
    };
    hooks.prepare_load = ResetScene;
    hooks.prepare_inspection = [] { InitScriptVariables(variable_reset_t::full_keeping_game_state); };
    hooks.loaded = on_loaded;
    hooks.before_resume = [] { wheel().reset(); };
    hooks.replay = replay_after_load;
    hooks.reinitialize_scripts = [] { InitScriptVariables(variable_reset_t::full); };
}

} // namespace scenario
