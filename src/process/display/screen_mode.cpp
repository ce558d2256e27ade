/*
 * Moves the main window between its framed and full-screen shapes and keeps the device's present
 * parameters in step with it. A switch lets go of the input devices, writes the wanted mode and
 * size into the parameters, reshapes the window and only then resets the device. When the reset
 * fails, the opposite mode is left in a request slot. The framed window takes its place from the
 * settings, moved inside a monitor where needed.
 */
#include "process/display/screen_mode.h"

#include "device/d3d/app.h"
#include "device/d3d/reset.h"
#include "device/input/di_application.h"
#include "platform/window/displays.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/display/display_modes.h"
#include "process/display/menu_bar.h"
#include "settings/devices.h"
#include "settings/screen.h"

#include <algorithm>
#include <utility>

namespace {

// Until this is raised, SaveWindowRect() does nothing, so places that the window passes through
// earlier do not overwrite the stored one.
bool rect_may_be_saved = false;

/// The stored place, else the middle of the primary monitor.
math::rect_t wanted_rect(math::extent_t size) {
    const math::rect_t primary = window::monitor_rect(0);
    // On a primary monitor of 1920 x 1080 at 0,0, a size of 1280 x 720 gives 320,180.
    const math::point_t centred{primary.left + (primary.width() - size.width) / 2,
                                primary.top + (primary.height() - size.height) / 2};
    // Only the origin of the stored rectangle counts. The size is the caller's, so a place stored
    // at another size does not resize the window.
    return math::rect_t::at(settings::read_window_rect(math::rect_t::at(centred, size)).origin(), size);
}

/// A window that is too large keeps its top-left corner on the monitor.
math::point_t kept_inside(const math::rect_t& rect, const math::rect_t& monitor) {
    // The max comes last so that the left and top edges win. On a monitor from 0 to 1920, a window
    // 2000 wide at 100 gives min(100, -80) = -80, then max(0, -80) = 0.
    return {std::max(monitor.left, std::min(rect.left, monitor.right - rect.width())),
            std::max(monitor.top, std::min(rect.top, monitor.bottom - rect.height()))};
}

screen_mode_t opposite(screen_mode_t mode) {
    return mode == screen_mode_t::windowed ? screen_mode_t::full_screen : screen_mode_t::windowed;
}

} // namespace

bool is_framed() {
    return !window::is_full_screen();
}

bool IsFullScreenOnPrimary() {
    return !is_framed() && device_adapter() == 0;
}

void ApplyWindowMode(screen_mode_t mode) {
    const bool framed = mode == screen_mode_t::windowed && present_parameters().windowed;
    if (main_menu_bar()) {
        main_menu_bar()->show(framed);
    }
    if (framed) {
        window::set_windowed(settings::screen().size);
        PlaceWindowedWindow();
    } else {
        window::set_full_screen(device_adapter());
    }
    window::show();
    ApplyPresentSettings();
}

void PlaceWindowedWindow() {
    if (is_framed()) {
        const math::rect_t wanted = wanted_rect(window::window_rect().size());
        // The monitor is chosen by the wanted place, not by where the window is now, so a place
        // stored on a second monitor is kept.
        window::move_window(kept_inside(wanted, window::monitor_rect(window::nearest_monitor(wanted))));
    }
}

void FitFramedWindow() {
    if (is_framed()) {
        const math::extent_t before = window::window_rect().size();
        window::set_windowed(settings::screen().size);
        // A window that had to shrink to fit on the desktop is kept on it.
        if (window::window_rect().size() != before) {
            PlaceWindowedWindow();
        }
    }
}

bool SwitchDisplayMode(screen_mode_t mode) {
    // A Direct3D device that is still lost cannot be reset. Leaving here, before anything is
    // changed, keeps the window and the parameters as they were.
    if (!D3D_HasDevice() || D3D_Device().test_cooperative_level() == D3DERR_DEVICELOST) {
        return false;
    }
    DIApplication::SetAcquire(DIApplication::all_devices, false);

    gfx::present_parameters_t& parameters = present_parameters();
    // Must be set before ApplyWindowMode(), which reads it to decide on the frame. The old value
    // is kept for a failed reset.
    const bool was_windowed = std::exchange(parameters.windowed, mode == screen_mode_t::windowed);
    parameters.back_buffer_size = settings::screen().size;
    ApplyWindowMode(mode);
    if (FAILED(D3DApplication::Reset(parameters))) {
        parameters.windowed = was_windowed;
        screen_mode_request() = opposite(mode);
        return false;
    }

    PlaceWindowedWindow();
    // A turn through dialog-box mode ends a pause and has the cursor applied anew.
    EnableDialogBox(true);
    EnableDialogBox(false);
    window::invalidate(window::main_window());
    if (DIApplication::get()) {
        // Posted rather than done here, so the devices are taken back only when the message loop
        // gets to it.
        post_to_main_window(WM_REACQUIRE_INPUT);
    }
    return true;
}

bool ToggleDisplayMode() {
    return SwitchDisplayMode(is_framed() ? screen_mode_t::full_screen : screen_mode_t::windowed);
}

std::optional<screen_mode_t>& screen_mode_request() {
    static std::optional<screen_mode_t> request;
    return request;
}

void SaveWindowRect() {
    if (rect_may_be_saved && is_framed() && !window::is_minimised() && window::is_visible()) {
        settings::store_window_rect(window::window_rect());
    }
}

void allow_saving_window_rect() {
    rect_may_be_saved = true;
}

bool window_rect_may_be_saved() {
    return rect_may_be_saved;
}

void reset_screen_mode() {
    rect_may_be_saved = false;
    screen_mode_request().reset();
}
