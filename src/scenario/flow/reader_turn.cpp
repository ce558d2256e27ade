/*
 * Applies one frame of keys, mouse, wheel, stick and pad to the current page. An object is made
 * for each frame, and its steps share taken_: once that is set, is_free refuses the steps that ask
 * it. What has to outlast the frame, such as the guard timers, the stick's last position and a
 * pending advance, is kept in input_guard. The page itself is changed through the page wait and
 * the functions of the pace module.
 */
#include "scenario/flow/reader_turn.h"

#include "device/input/di_application.h"
#include "platform/window/main_window.h"
#include "process/system_menus.h"
#include "scenario/choice/selection.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/pace.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/indicator.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "scenario/state/flags.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "settings/settings.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace scenario {
namespace {

constexpr std::size_t pad_confirm = 0;
constexpr std::size_t pad_cancel = 1;
constexpr std::size_t pad_back = 2;
constexpr std::size_t pad_skip = 3;

/// Something that the scene before may have been closed with.
bool keys_linger() {
    const std::initializer_list<std::uint32_t> directions = {VK_LEFT, VK_NUMPAD4, VK_RIGHT, VK_NUMPAD6,
                                                             VK_UP,   VK_NUMPAD8, VK_DOWN,  VK_NUMPAD2};
    const auto buttons = {pad_confirm, pad_cancel, pad_back, pad_skip};
    // Directions count for as long as they are held, the confirm, cancel and pad buttons only when
    // pressed.
    return std::ranges::any_of(directions, key_held) || confirm_key_pressed() || cancel_key_pressed() ||
           stick_direction() != math::point_t{} || std::ranges::any_of(buttons, pad_triggered);
}

bool wheel_turns_pages() {
    // The wheel is ignored for as long as the link guard's timer runs.
    return window::is_active() && input_guard().link_guard_timer <= 0;
}

void finish_typing(bool by_stick) {
    complete_typing();
    const double hold_time = page_wait().take_hold_time();
    if (by_stick) {
        // A push of the stick completes the text and also turns the page: the flag makes the next
        // free frame ask for an advance by itself.
        input_guard().advance_held = true;
    } else if (hold_time > 0) {
        const bool hurried = settings::message().auto_no_voice_to_skip && has_flag(flag_t::auto_mode);
        // The countdown set at the end of the page included the typing. With the text complete,
        // only the reading time is left: 5000 ms for 2 seconds of typing and 3 of reading become
        // 3000.
        page_wait().set_countdown(hurried ? 0 : to_milliseconds(hold_time));
    }
}

void advance_page(bool by_stick) {
    // A hidden window is only brought back by the first press; completing the text or turning the
    // page takes another.
    if (!current_slot_shown()) {
        show_slots();
        SetNextPageMark(true);
    } else if (text_is_typing()) {
        finish_typing(by_stick);
    } else {
        turn_page();
    }
}

void toggle_window() {
    const bool was_shown = current_slot_shown();
    // The state was read beforehand, because the mark below has to be the opposite of what it was.
    was_shown ? hide_slots(false) : show_slots();
    SetNextPageMark(!was_shown);
    stop_voices_if_player_wants();
}

} // namespace

// A frame without time is a redraw or a second pass, and still sees the presses of the one before.
reader_turn_t::reader_turn_t(double seconds) : seconds_(seconds), taken_(seconds <= 0 || input_guard().wait_timer > 0) {
    // taken_ was set before these timers run down, so the frame in which wait_timer reaches 0
    // still takes no input.
    for (double* const timer : {&input_guard().wait_timer, &input_guard().link_guard_timer}) {
        *timer = std::max(*timer - seconds, 0.0);
    }
    if (const DIApplication* const input = DIApplication::get(); input && settings::input().wheel_enable) {
        // Turns made while input is not free are thrown away, so that they do not pile up and turn
        // pages later.
        is_free() ? wheel().add(input->mouse_motion().wheel) : wheel().reset();
    }
}

bool reader_turn_t::is_free() const {
    return !taken_ && !has_flag(flag_t::disable_input) && !toplevel_menu_open();
}

bool reader_turn_t::right_click() const {
    return right_button_pressed() && pointer_in_picture();
}

void reader_turn_t::follow_modes() {
    // is_free is not used here, since this button is heard even while disable_input is set.
    if (!taken_ && !toplevel_menu_open() && pad_triggered(pad_skip)) {
        toggle_skip();
        taken_ = true;
    }
    // The active flag follows the request here, and a change costs the frame its input.
    if (const bool skip = IsSkipRequested(); skip != skipping()) {
        store_flag(flag_t::skip_active, skip);
        taken_ = true;
    }
    // Skipping wins when both modes are on.
    if (skipping() && has_flag(flag_t::auto_mode)) {
        end_auto_mode();
        taken_ = true;
    }
    advance_slot_fade(seconds_);
}

void reader_turn_t::serve_message_window() {
    const std::optional<math::point_t> pointer = active_pointer();
    // Kept for advance, which runs later in the frame and counts a click as a wish to go on.
    click_ = left_button_pressed() && pointer_in_picture();
    SlideButtons(pointer, seconds_);

    // The block can only be lifted here, not set. It ends in the first frame in which nothing is
    // held or pressed any more; until then neither the back-log nor the buttons are served.
    input_guard().blocked = input_guard().blocked && keys_linger();
    if (input_guard().blocked) {
        taken_ = true;
        return;
    }
    msgwin_state().Update(pointer, seconds_, taken_);
    ButtonInput(seconds_, taken_, click_);
}

bool reader_turn_t::cancel_page() {
    const bool pressed = right_click() || cancel_key_pressed() || key_triggered(VK_SPACE) ||
                         pad_triggered(pad_cancel) || pad_triggered(pad_back);
    if (!pressed || !is_free() || !page_wait().pending() || msgwin_state().IsOpen()) {
        return false;
    }
    play_system_sound(cancel_sound);
    // The page is given up without turn_page, so the window is not hidden and voices are not
    // stopped here.
    page_wait().end();
    page_wait().forget_page();
    release_page(which_slot_t::current);
    discard_input();
    taken_ = true;
    return true;
}

bool reader_turn_t::advance_requested(bool stick_pushed) const {
    // The wheel has to pass its guard, while the keys, the pad and the click do not. Cancel counts
    // only when the window is hidden, to bring it back.
    return (wheel_turns_pages() && wheel().stepped_down()) || stick_pushed || input_guard().advance_held || click_ ||
           (!current_slot_shown() && cancel_key_pressed()) || confirm_key_pressed() || key_triggered(VK_DOWN) ||
           key_triggered(VK_NUMPAD2) || custom_key_pressed(custom_key_t::next_page) || pad_triggered(pad_confirm);
}

void reader_turn_t::advance() {
    const bool stick_down = stick_direction().y > 0;
    // The stick's position is stored before the early return, so a stick held down through a
    // blocked frame does not count as a new push afterwards. Held for ten frames, it asks for one
    // advance.
    const bool stick_pushed = !std::exchange(input_guard().stick_down, stick_down) && stick_down;
    if (!is_free() || msgwin_state().IsOpen()) {
        return;
    }
    if (!advance_requested(stick_pushed)) {
        if (wheel_turns_pages() && wheel().stepped_up()) {
            // Steps upwards do nothing here, but must not be set off against a later turn
            // downwards.
            wheel().reset();
        }
        return;
    }
    MoveCursorOffButtons();
    // Cleared before advance_page, which may set it again for the next frame.
    input_guard().advance_held = false;
    if (page_wait().pending()) {
        advance_page(stick_pushed);
    }
    // The request survives only if the player lets skipping go on through choices and one is open
    // now.
    if (!has_flag(flag_t::skip_low_cancel) || !selection_open()) {
        store_flag(flag_t::skip_request, false);
    }
    if (strict_wait().skippable()) {
        strict_wait().skip();
    }
    wheel().reset();
    taken_ = true;
}

void reader_turn_t::hide() {
    const bool pressed = right_click() || key_triggered(VK_SPACE) || key_triggered(VK_ESCAPE) ||
                         custom_key_pressed(custom_key_t::cancel) || pad_triggered(pad_cancel);
    if (!pressed || !is_free() || (!current_slot_holds_page() && !msgwin_state().IsOpen())) {
        return;
    }
    // One press undoes one thing: first a mode, then the back-log, and the window is hidden or
    // shown only if neither was on.
    if (has_flag(flag_t::skip_request) || has_flag(flag_t::auto_mode)) {
        store_flag(flag_t::skip_request, false);
        end_auto_mode();
    } else if (msgwin_state().IsOpen()) {
        msgwin_state().Close();
        play_system_sound(cancel_sound);
    } else if (page_wait().pending()) {
        toggle_window();
    }
}

} // namespace scenario
