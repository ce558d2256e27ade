/*
 * Drives one frame of the story: effects and surroundings move first, then the reader's input is
 * taken, then the script may take a step, and finish_frame() updates the pictures and voices.
 * While a dialog box or the focused variable list is in front, input and script stand still, but
 * the effects and finish_frame() go on. The processes keep only their cancel label and request;
 * the rest is state shared through the scenario functions.
 */
#include "scenario/flow/script_process.h"

#include "device/d3d/app.h"
#include "foundation/system/log.h"
#include "platform/dialog/table_window.h"
#include "platform/window/messages.h"
#include "process/cursor/cursor.h"
#include "process/dialog_box_mode.h"
#include "process/typed_text.h"
#include "scenario/choice/links.h"
#include "scenario/choice/touch_areas.h"
#include "scenario/entries/reactions.h"
#include "scenario/entries/stage.h"
#include "scenario/flow/pace.h"
#include "scenario/flow/reader_turn.h"
#include "scenario/flow/reset.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/variable_list.h"
#include "scenario/message/message_window.h"
#include "scenario/message/typing.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/voices.h"
#include "scenario/state/hooks.h"
#include "scenario/state/process_names.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "script/host.h"

#include <ranges>

namespace scenario {
namespace {

bool other_window_in_front() {
    return in_dialog_box_mode() || (variable_list() && variable_list()->has_focus());
}

// Walks from the top of the stack down and stops after one other scene, or at the first inactive
// process, so scenes below an inactive one get no time.
void update_scene_behind(double seconds) {
    for (const auto& process : AllProcesses() | std::views::reverse) {
        if (!process->active()) {
            return;
        }
        if (is_other_scene(*process)) {
            process->update(seconds);
            return;
        }
    }
}

// Updating the scene behind or the models may leave other matrices on the device, so the kept ones
// are put back before the story goes on.
void restore_transforms() {
    const view_state_t& kept = D3D_App().kept;
    D3D_Device().set_transform(D3DTS_PROJECTION, kept.projection);
    D3D_Device().set_transform(D3DTS_VIEW, kept.view);
    D3D_Device().set_transform(D3DTS_WORLD, kept.world);
}

void update_surroundings(double seconds) {
    update_scene_behind(seconds);
    UpdateModelReactions(seconds);
    restore_transforms();
}

void open_variable_list_if_typed() {
    // take() stands last, so the typed word is used up only when the list can open.
    if (debug_output_flag() && !variable_list() && typed_text().take("checkvar")) {
        open_variable_list();
    }
}

void step_script() {
    page_wait().forget_page();
    SaveReadText();
    RunScript();
    // After the step, so that an open list shows the values the script has just set.
    refresh_variable_list();
}

void finish_frame(double seconds) {
    UpdateScene(seconds);
    D3D_SetRenderTarget(nullptr);
    quiet_test();
    StepBackVoices(seconds);
    make_way_for_other_scene();
    // Stays last: a restart releases every process on the stack, the one being updated included,
    // and update() touches no member after it.
    restart_if_requested();
}

} // namespace

void skip_time(double seconds) {
    if (fast_forwarding()) {
        // During fast forward the time is only added up, and nothing moves; otherwise the whole
        // span goes to each update in one call.
        fast_forward().add_elapsed(seconds);
        return;
    }
    hooks().effects.update(seconds);
    update_surroundings(seconds);
    UpdateScene(seconds);
}

void make_way_for_other_scene() {
    if (const auto top = TopProcess(); top && is_other_scene(*top)) {
        // The camp shows the story's pictures behind its menus.
        ClearScene(!top->IsNamed(camp_process_name));
        input_guard().blocked = true;
    }
}

} // namespace scenario

CScriptProcess::CScriptProcess() : CProcess(std::string(script_process_name)) {}

std::shared_ptr<CScriptProcess> CScriptProcess::Find() {
    return std::dynamic_pointer_cast<CScriptProcess>(FindProcess(script_process_name));
}

bool CScriptProcess::update(double seconds) {
    using namespace scenario;
    // The turn keeps its own count of seconds. Effects and surroundings use the frame's time,
    // while the script, the text events and finish_frame() use what the turn has left after the
    // input steps.
    reader_turn_t turn(seconds);
    hooks().effects.update(seconds);
    if (!other_window_in_front()) {
        open_variable_list_if_typed();
        prepare_message_window();
        update_surroundings(seconds);
        update_touch_areas(seconds);
        update_link_input(seconds);
        take_input(turn);
        if (script_may_resume(turn.seconds())) {
            step_script();
        }
    }
    finish_frame(turn.seconds());
    return true;
}

void CScriptProcess::take_input(scenario::reader_turn_t& turn) {
    turn.follow_modes();
    turn.serve_message_window();
    // Without a label cancel_page() is not even called, so the key does not end the wait. The
    // request, once set, stays until set_cancel_label() gets an empty label.
    if (!cancel_label_.empty() && turn.cancel_page()) {
        cancel_requested_ = true;
    }
    turn.advance();
    scenario::fire_text_events(turn.seconds());
    turn.hide();
}

void CScriptProcess::draw() {
    D3D_SetRenderTarget(nullptr);
    scenario::RenderScene();
    // Taken between the pictures and the message window, so this frame's window is not yet drawn
    // when the capture is refreshed.
    scenario::refresh_periodic_capture();
    scenario::draw_message_window();
}

bool CScriptProcess::message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    if (in_dialog_box_mode()) {
        return false;
    }
    // A hidden pointer comes back with the first mouse move, and the message still goes on to the
    // links.
    if (message == WM_MOUSEMOVE && cursor_shape() == cursor_shape_none) {
        SetCursorShape(cursor_shape_pointer);
    }
    return scenario::on_link_message(message, wparam, lparam);
}

void CScriptProcess::set_cancel_label(std::string_view label) {
    cancel_label_ = label;
    // A new label that is not empty keeps an earlier request: true stays true with "back", and
    // turns false with "".
    cancel_requested_ = cancel_requested_ && !label.empty();
}
