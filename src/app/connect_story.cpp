/*
 * Fills the hooks through which start-up, the frame and the main window drive the story scenes,
 * and those through which scenes move and draw effects. connect_story() first lets the scenario
 * part connect itself, then sets the hooks one by one. The effect passes share the static mask and
 * stage flag of CEffect, so each update pass saves what it changes and puts it back. The status is
 * gathered anew at each call.
 */
#include "app/connect_story.h"

#include "app/hooks.h"
#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "effect/effect.h"
#include "effect/lights.h"
#include "effect/view.h"
#include "l2d/manager.h"
#include "scenario/flow/connect.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/reset.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/state_dump.h"
#include "scenario/message/buttons.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"

#include <utility>

namespace app {
namespace {

// Read from the scenario flags at the moment of the call, so callers should ask again and not keep
// the result. The system menu flag is stored as a prohibition and is turned round here.
scenario_status_t story_status() {
    using namespace scenario;
    return {
        .load_allowed = has_flag(flag_t::load_enable),
        .save_allowed = has_flag(flag_t::save_enable),
        .title_allowed = has_flag(flag_t::restart_enable),
        .posting_allowed = has_flag(flag_t::ss_upload_enable),
        .system_menu_key_enabled = !has_flag(flag_t::disable_system_menu),
        .back_log_allowed = may_open_back_log(),
        .skip_mode = has_flag(flag_t::skip_request),
        .skip_allowed = may_toggle_skip(),
        .auto_mode = has_flag(flag_t::auto_mode),
        .auto_allowed = may_toggle_auto(),
    };
}

/// Story scenes show the ambient particle scene: only effects of its mask advance there.
void connect_story_effects() {
    constexpr std::uint32_t story_mask = 0x80000000;
    constexpr std::int32_t story_group = 5;
    auto& effects = scenario::hooks().effects;
    // The view is captured and the lights are applied before anything advances. The mask is
    // narrowed for this one update and then restored; otherwise later passes would go on skipping
    // effects outside the story mask.
    effects.update = [](double seconds) {
        CEffectView::Capture();
        efEffect::CLight::ApplyAll();
        const std::uint32_t saved = CEffect::UpdateMask;
        CEffect::UpdateMask = story_mask;
        CEffect::UpdateAll(seconds);
        CEffect::UpdateMask = saved;
    };
    // Drawing uses the same mask as the update, so what is drawn here is also what advances here.
    effects.draw = [] { CEffect::DrawGroup(story_group, story_mask); };
    effects.clear = CEffect::ClearAll;
}

/// A scene's 3D world moves and draws every effect, or those that its filter lets through.
void connect_world_effects() {
    auto& passes = velmora::core::effect_passes();
    // A filter becomes the update mask bit for bit, so -1 turns into 0xFFFFFFFF, and it also
    // switches the stage flag on. Without a filter, the mask and the flag stay as the caller left
    // them.
    passes.update = [](double seconds, std::optional<std::int32_t> filter) {
        const std::uint32_t saved = CEffect::UpdateMask;
        const bool saved_stage = CEffect::StageFlag;
        if (filter) {
            CEffect::UpdateMask = static_cast<std::uint32_t>(*filter);
            CEffect::StageFlag = true;
        }
        CEffect::UpdateAll(seconds);
        CEffect::UpdateMask = saved;
        CEffect::StageFlag = saved_stage;
    };
    passes.draw_group = [](int group) { CEffect::DrawGroup(group, 0xffffffff); };
    passes.capture_view = CEffectView::Capture;
    passes.apply_lights = efEffect::CLight::ApplyAll;
    // Both flags are cleared together, and only while a capture is marked; otherwise second_flag
    // keeps its value.
    passes.clear_pending_request = [] {
        CEffectView& view = CEffectView::Get();
        if (view.captured) {
            view.captured = false;
            view.second_flag = false;
        }
    };
    // Returns the former setting, so a caller can restore it by passing the result back in.
    passes.set_filtered = [](bool on) { return std::exchange(CEffect::StageFlag, on); };
}

} // namespace

void connect_story() {
    scenario::connect();

    scenario_hooks_t& story = hooks().scenario;
    story.start_models = L2DManager::StartUp;
    // The scenario shuts down first, then the effects are cleared, and the models that
    // start_models brought up go last.
    story.shut_down = [] {
        scenario::shut_down();
        CEffect::ClearAll();
        L2DManager::ShutDown();
    };
    connect_story_effects();
    connect_world_effects();
    story.reset = scenario::ResetScene;
    story.run_start_script = scenario::run_start_script;
    story.restart = scenario::exec_script;
    story.take_snapshot_if_requested = scenario::take_save_snapshot_if_due;
    // A save made from the camp's menus shows the scene beneath them, as one from the system menu does.
    velmora::core::see_through_hooks().beneath_drawn = scenario::take_save_snapshot_if_due;
    story.snapshot_requested = scenario::save_snapshot_due;
    story.stop_all_voices = scenario::stop_all_voices;
    story.toggle_skip_mode = scenario::toggle_skip;
    story.toggle_auto_mode = scenario::toggle_auto;
    story.open_back_log = scenario::OpenLogByKey;
    story.status = story_status;
    hooks().store.dump_save_info = scenario::dump_scene_state;
}

} // namespace app
