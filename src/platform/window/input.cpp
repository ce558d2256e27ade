/*
 * Answers questions about the keyboard and mouse, and injects input, through the main window's
 * state. Without a main window the queries on that state give false or zero, and injected input is
 * dropped. Injected keys, text, pointer moves, buttons and wheel turns are also dropped while a
 * dialog is open, but a change of activation still gets through.
 */
#include "platform/window/input.h"

#include "platform/window/main_state.h"
#include "platform/window/raw_input.h"

#include <SDL.h>

namespace window {
namespace {

/// Null when there is no main window, or a dialog stands before it.
main_state_t* reachable_window() {
    return dialog_is_open() ? nullptr : main_state_t::get();
}

} // namespace

// Only sets a flag; the feed then posts raw messages in addition to the ordinary ones.
HRESULT register_raw_input(raw_device_t device, bool wanted) {
    main_state_t* const state = main_state_t::get();
    if (!state) {
        return E_FAIL;
    }
    (device == raw_device_t::mouse ? state->feed().raw_mouse : state->feed().raw_keyboard) = wanted;
    return S_OK;
}

bool key_is_down(std::uint8_t key) {
    return main_state_t::get() && main_state_t::get()->feed().is_down(key);
}

// Asks SDL for the lock's state, not whether the key is held, so it needs no main window.
bool scroll_lock_is_on() {
    return (SDL_GetModState() & KMOD_SCROLL) != 0;
}

std::uint32_t held_flags() {
    return main_state_t::get() ? main_state_t::get()->feed().held_flags() : 0;
}

math::point_t pointer_position() {
    return main_state_t::get() ? main_state_t::get()->feed().pointer() : math::point_t{};
}

bool pointer_in_window() {
    return main_state_t::get() && main_state_t::get()->pointer_inside();
}

bool pointer_at_top_edge() {
    // Uses the window's coordinates, because the picture's top edge lies lower when a menu bar or
    // a border is above it. A pointer above the window counts too.
    return main_state_t::get() && main_state_t::get()->feed().pointer_in_window().y <= 0;
}

void move_pointer(math::point_t position) {
    // Moving to the present position does nothing. The empty motion marks a move by the program,
    // for which the feed posts no raw mouse message.
    if (main_state_t* const state = main_state_t::get(); state && position != pointer_position()) {
        state->place_pointer(position, {});
        state->warp_desktop_pointer();
    }
}

void set_ime_open(bool open) {
    main_state_t* const state = main_state_t::get();
    if (!state) {
        return;
    }
    // Noted even while a dialog is open, so that the wish is there to be read when it closes.
    state->feed().ime_open = open;
    // An open dialog needs the input method itself, and asks `ime_is_open` when it closes.
    if (state->surface() && !dialog_is_open()) {
        open ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

bool ime_is_open() {
    return main_state_t::get() && main_state_t::get()->feed().ime_open;
}

void inject_key(std::uint8_t key, bool down) {
    if (main_state_t* const state = reachable_window()) {
        state->feed().key(key, down);
    }
}

void inject_text(std::u16string_view text) {
    if (main_state_t* const state = reachable_window()) {
        state->feed().text(text);
    }
}

void inject_pointer(math::point_t position) {
    if (main_state_t* const state = reachable_window()) {
        // The motion is the step from the last position, as a hand would make it: from (10, 10) to
        // (15, 8) it is (5, -2).
        state->place_pointer(position, position - pointer_position());
    }
}

void inject_button(std::uint8_t button, bool down) {
    if (main_state_t* const state = reachable_window()) {
        // A press activates the window before the button is reported; a release never does.
        if (down && !state->focused()) {
            state->activate_by_click();
        }
        state->feed().button(button, down);
    }
}

void inject_wheel(int motion) {
    if (main_state_t* const state = reachable_window()) {
        state->feed().wheel(motion);
    }
}

void inject_activation(bool active) {
    if (main_state_t* const state = main_state_t::get()) {
        state->set_focused(active);
    }
}

} // namespace window
