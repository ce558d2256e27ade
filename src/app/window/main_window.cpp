/*
 * Makes the main window and handles its messages. A message passes a chain of stages until one
 * claims it: a running disguise, raw input, the work that must happen whatever the scenes do, the
 * top process, and last the usual work in handle_after_scenes. The stages share one state, which
 * remembers that the window is closing, that a click activated it and that painting is allowed.
 * CreateMainWindow comes first, allow_repainting once a frame can be drawn, and DestroyMainWindow
 * puts the state back to its start.
 */
#include "app/window/main_window.h"

#include "app/frame/frame.h"
#include "app/hooks.h"
#include "app/window/activation.h"
#include "app/window/commands.h"
#include "app/window/window_menu.h"
#include "data/locale/product_name.h"
#include "device/input/di_application.h"
#include "foundation/system/log.h"
#include "frontend/menus/quit_flow.h"
#include "platform/dialog/appearance.h"
#include "platform/os/clock.h"
#include "platform/window/cursor.h"
#include "platform/window/gl_surface.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "platform/window/raw_input.h"
#include "process/commands.h"
#include "process/cursor/cursor.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/display/screen_mode.h"
#include "process/process.h"
#include "process/run_state.h"
#include "process/text_input.h"
#include "process/typed_text.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <chrono>
#include <utility>

namespace app {
namespace {

using window::message_t;

constexpr std::int32_t black_screen_disguise = 1;
constexpr std::chrono::milliseconds wait_slice{80};

struct window_state_t {
    bool closing = false;
    /// The next button press is the one that activated the window, and is not for the game.
    bool click_activated = false;
    bool repaints = false;
};

window_state_t state;

// Recognises the press but leaves the mark set, since the button message for the same press is
// still to be held back; swallow_activating_press clears the mark then.
bool is_activating_press(const message_t& message) {
    const auto mouse = window::raw_mouse_of(message);
    return state.click_activated && mouse && mouse->button != 0 && !mouse->released;
}

void on_activate(window::wparam_t how) {
    // Or-ed in, so that a later activation message of another kind does not drop the mark before
    // its press has come.
    state.click_activated |= how == WA_CLICKACTIVE;
    if (how != WA_INACTIVE && !running_disguise()) {
        window::set_ime_open(false);
    }
}

void on_size(const message_t& message) {
    const bool restored = message.wparam == SIZE_RESTORED;
    window::send(message.window, WM_ACTIVATION, restored);
    if (restored) {
        window::post(message.window, WM_FIT_WINDOW);
    }
}

void fit_window() {
    FitFramedWindow();
    if (const auto disguise = running_disguise()) {
        disguise->on_window_resized();
    }
}

void on_mouse_move(const message_t& message) {
    on_pointer_over_picture();
    // By the window's edge, not the picture's, which lies lower on a monitor of another shape.
    const bool at_top = !is_framed() && window::pointer_at_top_edge();
    const bool menu_allowed =
        !running_disguise() || settings::shell().full_screen_disguise_type == black_screen_disguise;
    // With the left or right button held the pointer may be dragging something, and the menu must
    // not open under it.
    if (at_top && menu_allowed && (message.wparam & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        post_command(command::open_popup_menu);
    }
}

bool swallow_activating_press() {
    // The exchange clears the mark with the first press, so only that one is kept from the scenes.
    if (!std::exchange(state.click_activated, false)) {
        return false;
    }
    DIApplication::ClearState(run_state().paused);
    return true;
}

/// What must happen whatever the scenes do. True when they are not to see the message.
bool handle_before_scenes(const message_t& message) {
    switch (message.id) {
    case WM_CREATE:
        window::set_title(ProductName());
        window::post(message.window, WM_WINDOW_CREATED);
        break;
    case WM_DESTROY:
    case WM_CLOSE_NOW: state.closing = true; break;
    case WM_SIZE: on_size(message); break;
    // The desktop tells the size of a window's frame only after the window shows, and moves it as it adds the frame.
    case WM_MOVE: FitFramedWindow(); break;
    case WM_ACTIVATE: on_activate(window::low_word(message.wparam)); break;
    case WM_ACTIVATEAPP: window::send(message.window, WM_ACTIVATION, message.wparam); break;
    case WM_ACTIVATION: on_activation(message.wparam != 0, state.closing); break;
    case WM_FIT_WINDOW: fit_window(); break;
    case WM_MOUSEMOVE: on_mouse_move(message); break;
    // True ends the handling here: neither the scenes nor the default procedure sees the message.
    case WM_NCMOUSEMOVE: on_pointer_over_frame(); return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: return swallow_activating_press();
    case WM_REACQUIRE_INPUT: reacquire_input_soon(); return true;
    }
    return false;
}

bool offer_to_scenes(const message_t& message) {
    // The frame menus are shown each message that gets this far, but only the top process can
    // claim it; without one the message goes on unclaimed.
    hooks().frame_menus.message(message);
    const auto top = TopProcess();
    return top && top->message(message.id, message.wparam, message.lparam);
}

void bring_into_view() {
    if (window::is_minimised() || !window::is_visible()) {
        window::show();
    }
}

void close_now(window::handle_t main) {
    // WM_CLOSE_NOW has set this already, but a disguise that answers close_at_once leads here from
    // WM_CLOSE, which has not.
    state.closing = true;
    run_state().quitting = true;
    // A minimised window has no place of its own; the next start is to find it where the player left it.
    if (window_rect_may_be_saved() && is_framed()) {
        bring_into_view();
    }
    SaveWindowRect();
    window::hide();
    window::destroy(main);
}

void on_close(window::handle_t main) {
    using enum disguise_t::close_answer_t;
    const auto disguise = running_disguise();
    // Without a disguise the answer is ask_as_usual, which shows the window and starts the quit
    // flow instead of closing.
    switch (disguise ? disguise->on_close() : ask_as_usual) {
    case refuse: break;
    case close_at_once: close_now(main); break;
    case ask_as_usual:
        bring_into_view();
        RunPreQuit();
        break;
    }
}

void on_destroy() {
    run_state().window_destroyed = true;
    run_state().quitting = true;
    remove_window_menu();
    window::post_quit();
}

void on_key_down(window::wparam_t key) {
    if (running_disguise()) {
        return;
    }
    run_state_t& run = run_state();
    // Space counts only during a pause: it clears paused and sets single_step. The next press of
    // Pause clears single_step again.
    if (key == VK_PAUSE) {
        run.paused = !run.paused;
        run.single_step = false;
    } else if (key == VK_SPACE && run.paused) {
        run.paused = false;
        run.single_step = true;
    }
}

void on_key_up(const message_t& message) {
    if (message.wparam == VK_SNAPSHOT && (message.held & MK_SHIFT) != 0) {
        DebugWriteLine();
        hooks().store.dump_save_info();
    }
}

void wait(std::chrono::milliseconds time, bool only_in_front) {
    if (!only_in_front) {
        os::sleep(time);
        return;
    }
    // Sleeps in whole slices, so 200 ms takes three of 80 and lasts about 240. The wait ends early
    // once the window is no longer active.
    for (; time.count() > 0 && window::is_active(); time -= wait_slice) {
        os::sleep(wait_slice);
        // Looking at the queue lets the window learn that it has lost the focus.
        std::ignore = window::has_message();
    }
}

void report_screen_mode_failure(const message_t& message) {
    const dialog_box_scope_t dialog_box_mode;
    if (hooks().dialogs.screen_mode_failed(static_cast<screen_mode_t>(message.lparam))) {
        // Posted instead of closing at once, so that dialog_box_mode has ended before the window
        // goes.
        window::post(message.window, WM_CLOSE_NOW);
    }
}

// The game stands still and lets go of the input devices while a menu is open; on the way out it
// resumes first, and then the input state is cleared.
void on_menu_loop(bool entered) {
    if (entered) {
        run_state().paused = true;
        DIApplication::SetAcquire(DIApplication::all_devices, false);
    } else {
        resume_game();
        DIApplication::ClearState(true);
    }
}

void handle_after_scenes(const message_t& message) {
    switch (message.id) {
    case WM_DESTROY: on_destroy(); break;
    // Before allow_repainting a paint message is dropped here, without reaching the default
    // procedure.
    case WM_PAINT: state.repaints ? D3DApplication::Redraw() : void(); break;
    case WM_CLOSE: on_close(message.window); break;
    case WM_CLOSE_NOW: close_now(message.window); break;
    case WM_KEYDOWN: on_key_down(message.wparam); break;
    case WM_KEYUP: on_key_up(message); break;
    case WM_CHAR: typed_text().append(static_cast<char>(message.wparam)); break;
    case WM_COMMAND: on_command(message); break;
    case WM_INITMENUPOPUP: update_window_menu(); break;
    case WM_ENTERMENULOOP: on_menu_loop(true); break;
    case WM_EXITMENULOOP: on_menu_loop(false); break;
    // wparam holds the time in milliseconds; with a nonzero lparam the wait lasts only while the
    // window is active.
    case WM_WAIT: wait(std::chrono::milliseconds(message.wparam), message.lparam != 0); break;
    case WM_SCREEN_MODE_FAILED: report_screen_mode_failure(message); break;
    case WM_TEXT_INPUT: hooks().dialogs.text_input(); break;
    default: window::default_procedure(message);
    }
}

window::lresult_t MainWndProc(const message_t& message) {
    if (const auto disguise = running_disguise(); disguise && disguise->message(message)) {
        return 0;
    }
    // The activating press is tested first, so that DIApplication is not handed the click that
    // only brought the window to the front.
    if (is_activating_press(message) || DIApplication::OnRawInput(message)) {
        return 1;
    }
    // A scene that swallowed the window's end would leave the main loop running without a window.
    if (!handle_before_scenes(message) && (!offer_to_scenes(message) || message.id == WM_DESTROY)) {
        handle_after_scenes(message);
    }
    return 0;
}

} // namespace

bool CreateMainWindow() {
    // The surface must exist before the window, which is created with it; the icon and the menu
    // follow once there is a window.
    const auto surface = window::gl_surface_t::create(settings::screen().size);
    if (!surface) {
        DebugPrintUtf8("error: CreateMainWindow: %s", window::gl_surface_t::last_error());
        return false;
    }
    if (window::create_main_window(surface, MainWndProc) == window::handle_t::none) {
        return false;
    }
    if (const auto& icon = dialog::appearance().window_icon) {
        window::set_icon({icon->size, icon->pixels});
    }
    install_window_menu();
    window::show_arrow_cursor(false);
    return true;
}

void allow_repainting() {
    state.repaints = true;
}

// The state is reset last, because a WM_DESTROY handled on the way sets closing, and a window made
// later must not begin as a closing one.
void DestroyMainWindow() {
    window::destroy(window::main_window());
    remove_window_menu();
    state = {};
}

} // namespace app
