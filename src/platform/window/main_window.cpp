/*
 * Creates and operates the one main window, and keeps count of the dialogs that block it. The
 * window's procedure owns the state; the functions here reach it through a weak pointer and look
 * it up anew on each call. Where the desktop shows the window, show and minimise ask SDL and let
 * its events update the state; elsewhere they set the state themselves. Modal scopes nest, and the
 * event handling consults them before it passes input on.
 */
#include "platform/window/main_window.h"

#include "platform/os/code_page.h"
#include "platform/window/displays.h"
#include "platform/window/input.h"
#include "platform/window/main_state.h"
#include "platform/window/sdl_image.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace window {
namespace {

/// Owned by the window's procedure, so that it goes with the window, also when the queue is reset.
std::weak_ptr<main_state_t> current;

int open_dialogs = 0;
// Empty when no dialog is open or the innermost gave no function; outer ones wait in their scopes.
std::function<void()> raise_innermost_dialog;

// Can give a window where desktop_window gives null, namely when the surface has no desktop.
SDL_Window* native_window() {
    const main_state_t* const state = main_state_t::get();
    return state && state->surface() ? state->surface()->native() : nullptr;
}

SDL_Window* desktop_window() {
    const main_state_t* const state = main_state_t::get();
    return state ? state->on_desktop() : nullptr;
}

/// How far the frame reaches beyond each side of the window.
math::rect_t frame_widths() {
    math::rect_t widths;
    if (SDL_Window* const window = desktop_window(); window && !is_full_screen()) {
        SDL_GetWindowBordersSize(window, &widths.top, &widths.left, &widths.bottom, &widths.right);
    }
    return widths;
}

void close_main_window() {
    set_ime_open(false);
    reset_cursor();
    if (SDL_Window* const window = native_window()) {
        SDL_HideWindow(window);
    }
    // Last, because native_window finds the window through it. The procedure still holds the state
    // itself.
    current.reset();
}

} // namespace

main_state_t* main_state_t::get() {
    // The lock ends on return, so the pointer lasts only as long as the procedure keeps the state.
    // Use it at once; do not store it.
    return current.lock().get();
}

handle_t create_main_window(std::shared_ptr<gl_surface_t> surface, procedure_t procedure) {
    if (main_state_t::get()) {
        return handle_t::none;
    }
    std::shared_ptr<main_state_t> state;
    return create_message_window(
        [state, surface = std::move(surface), procedure = std::move(procedure)](const message_t& message) mutable {
            // The state needs the window's handle, which the first message brings. It is in place
            // before the procedure runs, so main_window and the rest already work during that
            // message.
            if (!state) {
                current = state = std::make_shared<main_state_t>(message.window, std::move(surface));
                reset_cursor();
            }
            const lresult_t result = procedure(message);
            // The procedure handles WM_DESTROY first, while the window can still be reached.
            if (message.id == WM_DESTROY) {
                close_main_window();
            }
            return result;
        });
}

handle_t main_window() {
    const main_state_t* const state = main_state_t::get();
    return state ? state->handle() : handle_t::none;
}

std::shared_ptr<gl_surface_t> main_surface() {
    const main_state_t* const state = main_state_t::get();
    return state ? state->surface() : nullptr;
}

void set_title(std::u16string_view title) {
    if (SDL_Window* const window = native_window()) {
        SDL_SetWindowTitle(window, os::to_utf8(title).c_str());
    }
}

void set_icon(image_view_t icon) {
    if (const sdl_image_t image = to_sdl_image(icon); image && desktop_window()) {
        SDL_SetWindowIcon(desktop_window(), image.get());
    }
}

void show() {
    main_state_t* const state = main_state_t::get();
    if (!state) {
        return;
    }
    state->visible = true;
    if (SDL_Window* const window = state->on_desktop()) {
        SDL_ShowWindow(window);
        SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
    } else {
        // No window events are handled off the desktop, so the changes are made and posted here.
        state->set_minimised(false);
        state->set_focused(true);
    }
}

void hide() {
    main_state_t* const state = main_state_t::get();
    if (!state) {
        return;
    }
    state->visible = false;
    if (SDL_Window* const window = state->on_desktop()) {
        SDL_HideWindow(window);
    }
    // Does not wait for SDL's focus event, which then finds nothing left to post.
    state->set_focused(false);
}

void minimise() {
    if (SDL_Window* const window = desktop_window()) {
        SDL_MinimizeWindow(window);
    } else if (main_state_t* const state = main_state_t::get()) {
        state->set_minimised(true);
        state->set_focused(false);
    }
}

bool is_visible() {
    return main_state_t::get() && main_state_t::get()->visible;
}

bool is_minimised() {
    return main_state_t::get() && main_state_t::get()->minimised();
}

bool is_active() {
    return main_state_t::get() && main_state_t::get()->focused() && !dialog_is_open();
}

bool is_full_screen() {
    return main_state_t::get() && main_state_t::get()->full_screen;
}

void set_windowed(math::extent_t picture_size) {
    if (main_state_t* const state = main_state_t::get()) {
        // Cleared before measuring, since frame_widths gives zero while it is set.
        state->full_screen = false;
    }
    if (SDL_Window* const window = native_window()) {
        SDL_SetWindowFullscreen(window, 0);
        const math::extent_t size = windowed_size(picture_size, main_surface()->reserved_height(),
                                                  usable_rect(nearest_monitor(window_rect())), frame_widths());
        SDL_SetWindowSize(window, size.width, size.height);
    }
}

// For a 1920x1080 picture, a bar of 20 and a room of 1918x1009, the picture may be 989 high. Width
// 1918 would need 1078, so height becomes 989 and width 1758; the result is 1758x1009.
math::extent_t windowed_size(math::extent_t picture_size, int bar_height, const math::rect_t& usable,
                             const math::rect_t& frame) {
    const math::extent_t whole{picture_size.width, picture_size.height + bar_height};
    const math::extent_t room{usable.width() - frame.left - frame.right, usable.height() - frame.top - frame.bottom};
    // An empty picture leaves here too, before its sides are used as divisors.
    if ((whole.width <= room.width && whole.height <= room.height) || picture_size.width <= 0 ||
        picture_size.height <= 0) {
        return whole;
    }
    // A picture as large as the desktop leaves no room for the bar and the frame: it is shown smaller, whole.
    const std::int64_t picture_room = std::max(room.height - bar_height, 1);
    // The products below could overflow 32 bits.
    std::int64_t width = std::min<std::int64_t>(room.width, picture_size.width);
    std::int64_t height = width * picture_size.height / picture_size.width;
    if (height > picture_room) {
        height = picture_room;
        width = height * picture_size.width / picture_size.height;
    }
    // A frame wider than the usable part makes the room negative; the picture still gets one
    // pixel.
    return {static_cast<int>(std::max<std::int64_t>(width, 1)),
            static_cast<int>(std::max<std::int64_t>(height, 1)) + bar_height};
}

void set_full_screen(int monitor) {
    if (main_state_t* const state = main_state_t::get()) {
        state->full_screen = true;
    }
    SDL_Window* const window = desktop_window();
    if (!window) {
        return;
    }
    // A number out of range, such as -1, keeps the window on its present monitor.
    if (monitor >= 0 && monitor < monitor_count() && SDL_GetWindowDisplayIndex(window) != monitor) {
        const auto centre = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor));
        // A full-screen window would not move, so it leaves that mode first.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowPosition(window, centre, centre);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

math::rect_t window_rect() {
    SDL_Window* const window = native_window();
    if (!window) {
        return {};
    }
    math::point_t origin;
    SDL_GetWindowPosition(window, &origin.x, &origin.y);
    const math::rect_t inner = math::rect_t::at(origin, main_surface()->size());
    const math::rect_t frame = frame_widths();
    return {inner.left - frame.left, inner.top - frame.top, inner.right + frame.right, inner.bottom + frame.bottom};
}

void move_window(math::point_t origin) {
    if (SDL_Window* const window = native_window(); window && !is_full_screen()) {
        // SDL places the inside of the window. With a frame 1 wide and 30 high at the top left,
        // origin 99,100 puts the inside at 100,130; window_rect does the reverse.
        const math::point_t inner = origin + frame_widths().origin();
        SDL_SetWindowPosition(window, inner.x, inner.y);
    }
}

// Scopes must end in the reverse of the order they began, as each puts back the function it
// replaced.
modal_scope_t::modal_scope_t(std::function<void()> raise_dialog)
    : outer_raise_(std::exchange(raise_innermost_dialog, std::move(raise_dialog))) {
    ++open_dialogs;
    if (main_state_t* const state = main_state_t::get()) {
        // Releases no longer reach the feed once a dialog is open, so held keys cannot wait for
        // them.
        state->feed().deactivated();
    }
    refresh_cursor();
}

modal_scope_t::~modal_scope_t() {
    // The count and the function go back first, because the calls below depend on them.
    --open_dialogs;
    raise_innermost_dialog = std::move(outer_raise_);
    refresh_cursor();
    if (dialog_is_open()) {
        raise_open_dialog();
    } else if (desktop_window() && is_visible() && !is_minimised()) {
        SDL_RaiseWindow(desktop_window());
    }
    // A focus that came while the dialog was open has not been reported as the program's yet.
    if (is_active()) {
        // The window is focused already, so this posts no WM_ACTIVATE, only a WM_ACTIVATEAPP that
        // is still due.
        main_state_t::get()->set_focused(true);
    }
}

bool dialog_is_open() {
    return open_dialogs > 0;
}

void raise_open_dialog() {
    // Calling an empty function would throw, and a scope may be made without one.
    if (raise_innermost_dialog) {
        raise_innermost_dialog();
    }
}

} // namespace window
