/*
 * Runs one frame of the game: it measures the time, brings the device back if need be, polls
 * input, updates the scene and draws it. `Present` may be entered again while a frame is still
 * under way; such a nested frame draws but neither polls nor updates. The requests in
 * `frame_requests()` and `run_state()` steer the next frame, and most are cleared at the point
 * where they are met. `Redraw` wraps `Present` and can add one more frame.
 */
#include "app/frame/frame.h"

#include "app/frame/frame_clock.h"
#include "app/frame/frame_overlay.h"
#include "app/frame/update_pass.h"
#include "app/hooks.h"
#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/d3d/plane.h"
#include "device/d3d/reset.h"
#include "device/input/di_application.h"
#include "device/sprite/sprite.h"
#include "device/text/text_layout.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "interface/hud/manual.h"
#include "platform/window/main_window.h"
#include "process/commands.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/display/display_modes.h"
#include "process/display/screen_mode.h"
#include "process/frame_input.h"
#include "process/process.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "process/top_level_draw.h"
#include "script/host.h"

#include <limits>
#include <string>
#include <utility>

namespace D3DApplication {
namespace {

using app::hooks;

constexpr double single_step_seconds = 1.0 / 30;
constexpr gfx::color_t opaque_black = 0xff000000;

app::frame_clock_t frame_clock;
app::frame_rate_t frame_rate;
// A count and not a flag, because frames can nest; `frame_scope_t` keeps it right on every early
// return.
int frames_under_way = 0;
bool pictures_left_out = false;

class frame_scope_t {
public:
    frame_scope_t() { ++frames_under_way; }
    frame_scope_t(const frame_scope_t&) = delete;
    frame_scope_t& operator=(const frame_scope_t&) = delete;
    ~frame_scope_t() { --frames_under_way; }

    [[nodiscard]] bool nested() const { return frames_under_way > 1; }
};

// Redraws also discard their time while skips are left, but only advancing frames use one up. With
// two skips, the sequence advance, redraw, advance discards all three, and the next frame counts
// again.
double measure_elapsed(frame_kind_t kind) {
    std::int32_t& skips = frame_requests().time_skips;
    const bool discard = skips > 0;
    if (discard && kind == frame_kind_t::advance) {
        --skips;
    }
    return frame_clock.tick(run_state().active && !run_state().paused, discard);
}

double take_frame_time(frame_kind_t kind, double elapsed) {
    run_state_t& state = run_state();
    // A single step wins over pause and dialog boxes: it takes exactly 1/30 of a second and leaves
    // the game paused. The flag stays set until `draw` clears it.
    if (state.single_step) {
        state.paused = true;
        return single_step_seconds;
    }
    if (kind == frame_kind_t::redraw || state.paused || in_dialog_box_mode()) {
        return 0;
    }
    // Scenes tell a frame from a redraw by its time being above 0.
    return elapsed > 0 ? elapsed : std::numeric_limits<double>::min();
}

/// False while the device is lost.
bool restore_device() {
    const HRESULT level = D3D_Device().test_cooperative_level();
    if (level == D3DERR_DEVICELOST) {
        return false;
    }
    std::optional<screen_mode_t>& request = screen_mode_request();
    // Anything short of a lost device is mended by switching the mode: to the requested one, or
    // else to the one in use.
    if (FAILED(level) || request) {
        const screen_mode_t mode = request.value_or(is_framed() ? screen_mode_t::windowed : screen_mode_t::full_screen);
        SwitchDisplayMode(mode);
        SetCursorShape(cursor_shape_refresh);
        // The request is cleared only after the switch, so it still stands while that runs. A
        // switch made just to recover the device posts no message.
        if (std::exchange(request, std::nullopt)) {
            post_to_main_window(WM_SCREEN_MODE_FAILED, 0, static_cast<window::lparam_t>(mode));
        }
    }
    return true;
}

void poll_input(frame_kind_t kind, double seconds) {
    if (kind == frame_kind_t::advance) {
        poll_frame_input(seconds);
    } else if (DIApplication* const input = DIApplication::get()) {
        input->advance_clock(seconds);
    }
}

void update(double seconds, std::string top_before) {
    hooks().front_end.update();
    ISprite::AdvanceAll(seconds);
    D3DPlane::AnimateAll(seconds);
    hooks().frame_menus.update(seconds);
    hooks().widgets.update(seconds);
    text_layout_begin_frame();
    app::update_processes(seconds, std::move(top_before));
}

// Stands in for `update` in a nested frame. The sprites advance by 0 seconds, so the nested frame
// adds no time to that of the outer one.
void forget_what_was_drawn() {
    ISprite::AdvanceAll(0);
    text_layout_begin_frame();
}

void clear_to_black() {
    D3D_Device().clear(D3DCLEAR_TARGET, opaque_black);
}

void draw_scene() {
    ++frame_counters().draws;
    // An empty script stack gives a black picture. With a script but no visible top process,
    // nothing is cleared or drawn here.
    if (script_call_stack().empty()) {
        clear_to_black();
    } else if (const auto top = TopProcess(); top && top->visible()) {
        top->draw();
    }
}

void set_overlay_states() {
    gfx::device_t& device = D3D_Device();
    device.set_sampler_state(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device.set_sampler_state(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device.set_render_state(D3DRS_ZWRITEENABLE, false);
    device.set_render_state(D3DRS_ZENABLE, false);
    device.set_render_state(D3DRS_FOGENABLE, false);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// With the depth test off, later calls paint over earlier ones, so the order here is the stacking
// order.
void draw_over_scene() {
    set_overlay_states();
    D3DPlane::DrawOverlays();
    ISprite::DrawAll();
    hooks().frame_menus.draw();
    hooks().widgets.draw();
    text_layout_draw_all();
    velmora::Interface::draw_operation_guides();
    if (!toplevel_menu_open()) {
        DrawTopLevel();
    }
}

void draw_cursor(double seconds) {
    UpdateCursor(seconds);
    AutoMoveCursor(seconds);
    DrawSoftwareCursor();
}

void show_picture() {
    if (running_disguise()) {
        // Comes right before presenting, so it covers everything drawn in this frame, the cursor
        // included.
        clear_to_black();
    }
    const HRESULT result = log_operation_error("D3DApplication::Present", D3D_Device().present());
    if (result == D3DERR_DRIVERINTERNALERROR) {
        Reset(present_parameters());
    } else if (FAILED(result)) {
        // Other failures are only logged. A lost device is met by `restore_device` in the next
        // frame.
        DebugPrint("D3D_Present %s", HResultName(result));
    }
}

void draw(double seconds) {
    // A save takes the picture of the frame in which it is due.
    D3D_Device().set_undrawn(pictures_left_out && !hooks().scenario.snapshot_requested());
    draw_scene();
    draw_over_scene();
    // Taken before the notice, the overlay and the cursor are drawn, which keeps them out of the
    // picture.
    hooks().scenario.take_snapshot_if_requested();
    hooks().front_end.draw_notice();
    run_state().single_step = false;
    app::DrawFrameOverlay(frame_rate.per_second());
    frame_rate.count_frame(frame_clock.now());
    draw_cursor(seconds);
    show_picture();
}

} // namespace

void Present(frame_kind_t kind) {
    const frame_scope_t scope;
    std::string top_before = app::top_process_name();
    if (running_disguise()) {
        run_state().paused = true;
    }
    // Measured before the early returns, so the clock also ticks in frames that show nothing, as
    // when the window is minimised.
    const double elapsed = measure_elapsed(kind);
    if (!D3D_HasDevice() || window::is_minimised() || !window::is_visible()) {
        return;
    }
    const double seconds = take_frame_time(kind, elapsed);
    if (!restore_device()) {
        return;
    }
    if (scope.nested()) {
        forget_what_was_drawn();
    } else {
        poll_input(kind, seconds);
        update(seconds, std::move(top_before));
        // The request holds for one frame, as reading it clears it. A nested frame does not look
        // at it and draws.
        if (std::exchange(frame_requests().skip_draw, false)) {
            return;
        }
    }
    draw(seconds);
}

void Redraw(frame_kind_t kind) {
    Present(kind);
    // The count is 0 only once the outermost frame has ended, so a nested call leaves the request
    // to the outer one. There is one repeat at most; a request raised during it waits for the next
    // `Redraw`.
    if (frames_under_way == 0 && std::exchange(frame_requests().present_again, false)) {
        Present(kind);
    }
}

void leave_out_pictures(bool left_out) {
    pictures_left_out = left_out;
    if (D3D_HasDevice()) {
        D3D_Device().set_undrawn(left_out);
    }
}

void reset_frame() {
    frame_clock = {};
    frame_rate = {};
    app::reset_frame_overlay();
}

} // namespace D3DApplication
