/*
 * Decides which buttons may be used, carries out their actions, and leads keys, pad and mouse to
 * them. The pointer is the selection: the arrow keys move it from button to button, and Return
 * acts on the button beneath it. ButtonInput runs the keys first and the mouse second, and both
 * ask the strip what the pointer is on. A mouse press is remembered between frames as the pressed
 * state in the strip, and the action follows on release. Skip and auto mode are read from the
 * game's own state each time, and the strip merely shows them.
 */
#include "scenario/message/buttons.h"

#include "platform/window/input.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "process/system_menus.h"
#include "scenario/choice/links.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/replay.h"
#include "scenario/message/back_log.h"
#include "scenario/message/key_repeat.h"
#include "scenario/message/slots.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <utility>

namespace scenario {
namespace {

/// How far in the strip has to be to take input.
constexpr double usable_progress = 0.9;
// How far above the bottom of the view the pointer comes to rest when it is not on a button, in
// logical pixels.
constexpr double resting_distance = 24;

// Carries the state of a held key from frame to frame, so it is cleared with each new scene.
key_repeater_t repeater;

bool is_latched(button_t button) {
    return (button == button_t::skip && skipping()) || (button == button_t::auto_mode && has_flag(flag_t::auto_mode));
}

std::optional<button_t> pressed_button() {
    for (const button_t button : pictured_buttons) {
        if (button_strip().state(button) == button_state_t::pressed) {
            return button;
        }
    }
    return std::nullopt;
}

std::optional<button_t> button_under_pointer() {
    const std::optional<math::point_t> pointer = pointer_in_picture();
    // Disabled buttons count here, so that a click on one can be refused. A strip that slides in
    // from 0 passes 0.9 after 0.18 seconds.
    const bool usable = pointer && ButtonsReady() && button_strip().progress() >= usable_progress;
    return usable ? button_strip().button_at(*pointer) : std::nullopt;
}

/// Gives the enabled button under the pointer.
std::optional<button_t> UpdateButtonHover() {
    std::optional<button_t> hovered = button_under_pointer();
    if (hovered && !ButtonEnabled(*hovered)) {
        hovered.reset();
    }
    for (const button_t button : pictured_buttons) {
        // A pressed button keeps its state until take_mouse sees the release; changed here, the
        // press would be forgotten.
        if (button_strip().state(button) == button_state_t::pressed) {
            continue;
        }
        const button_state_t state = is_latched(button)  ? button_state_t::latched
                                     : button == hovered ? button_state_t::hovered
                                                         : button_state_t::normal;
        // The sound belongs to the change into hovered, so it does not repeat while the pointer
        // stays on the button.
        if (button_strip().SetButtonState(button, state) && state == button_state_t::hovered && !skipping()) {
            play_system_sound(cursor_sound);
        }
    }
    return hovered;
}

bool accept(std::u16string_view sound) {
    play_system_sound(sound);
    return true;
}

bool refuse() {
    play_system_sound(refuse_sound);
    return false;
}

bool work_back_log(bool open) {
    CBackLog& log = msgwin_state();
    // Asking for the state that the log is in already is refused. Permission is needed for
    // opening, not for closing.
    if (open == log.IsOpen() || (open && !may_open_back_log())) {
        return refuse();
    }
    open ? log.Open(false) : log.Close();
    return accept(open ? decide_sound : cancel_sound);
}

bool work_system_menu(bool open) {
    if (!open) {
        play_system_sound(cancel_sound);
        // The sound of closing comes first, and that of refusal follows it if the menu was not
        // closed.
        return hooks().front_end.close_system_menu() || refuse();
    }
    if (!hooks().front_end.toggle_system_menu()) {
        return refuse();
    }
    // A pointer still gliding to its target would go on moving over the opened menu.
    cancel_cursor_auto_move();
    return accept(decide_sound);
}

/// False when it is there already.
bool aim_pointer(math::point_t aim, bool jump = false) {
    if (aim == window::pointer_position()) {
        return false;
    }
    // The pointer jumps when asked to or when automatic movement is switched off in the settings;
    // otherwise it glides towards the target.
    jump || !settings::input().cursor_auto_move ? jump_cursor_to(aim) : set_cursor_target(aim);
    return true;
}

math::point_t resting_place(math::point_t pointer) {
    const settings::screen_t& screen = settings::screen();
    return button_strip().ButtonBesidePoint(pointer).value_or(
        math::point_t{pointer.x, screen.view.bottom - math::to_int(resting_distance * screen.scale)});
}

/// Of those that apply, the last counts.
std::uint32_t chosen_key() {
    const std::int32_t stick = stick_direction().x;
    // The order is the priority: with Left held and pad button 1 triggered, the result is
    // VK_ESCAPE, because the pad's entries come later.
    const std::pair<bool, std::uint32_t> sources[] = {
        {LeftHeld(), VK_LEFT},
        {RightHeld(), VK_RIGHT},
        {confirm_key_pressed(), VK_RETURN},
        {cancel_key_pressed(), VK_ESCAPE},
        {stick < 0, VK_LEFT},
        {stick > 0, VK_RIGHT},
        {pad_triggered(0) || pad_triggered(3), VK_RETURN},
        {pad_triggered(1) || pad_triggered(2), VK_ESCAPE},
    };
    return last_chosen(sources);
}

bool move_between_buttons(std::optional<button_t> from, std::int32_t step) {
    // From outside the buttons, either arrow goes to the nearest one, and the step is not used.
    if (!from) {
        const auto nearest = button_strip().nearest_centre(window::pointer_position());
        return nearest && aim_pointer(*nearest);
    }
    const auto next = button_strip().neighbour(*from, step);
    // After wrapping round, the pointer jumps to the other end instead of gliding back across the
    // whole strip.
    return next && aim_pointer(next->centre, next->wrapped);
}

/// True when the key was meant for the buttons.
bool take_key(std::uint32_t key) {
    const std::optional<button_t> button = button_under_pointer();
    if (key == VK_LEFT || key == VK_RIGHT) {
        const bool moved = move_between_buttons(button, key == VK_LEFT ? -1 : 1);
        // The cursor may be hidden, and Return is ignored below while it is.
        if (moved) {
            SetCursorShape(cursor_shape_pointer);
        }
        return moved;
    }
    // A pointer that is hidden while the keys turn pages does not mean the button that it happens to be on.
    if (!button || key == 0 || (key == VK_RETURN && cursor_shape() == cursor_shape_none)) {
        return false;
    }
    // An action may load a game, after which there are no buttons to ask.
    const math::point_t aside = resting_place(window::pointer_position());
    // Escape leaves the button without acting: the pointer just moves aside.
    if (key == VK_ESCAPE) {
        play_system_sound(cancel_sound);
    } else if (ButtonEnabled(*button)) {
        ButtonAction(*button);
    } else {
        // The pointer stays on a disabled button, but the key is used up.
        refuse();
        return true;
    }
    aim_pointer(aside);
    return true;
}

void take_mouse(bool& handled, bool& click) {
    const std::optional<button_t> hovered = UpdateButtonHover();
    const std::optional<button_t> pressed = pressed_button();
    if (click) {
        // A press whose release never arrived is dropped first, so that no more than one button is
        // pressed at a time.
        if (pressed) {
            button_strip().SetButtonState(*pressed, button_state_t::normal);
        }
        if (hovered) {
            button_strip().SetButtonState(*hovered, button_state_t::pressed);
            click = false;
        } else if (button_under_pointer()) {
            // hovered is empty and yet a button lies under the pointer, so that button is
            // disabled.
            refuse();
            handled = true;
        }
    } else if (pressed && !left_button_held()) {
        // False as well when the button was disabled during the press, because hovered leaves out
        // disabled ones.
        const bool still_on_it = hovered == pressed;
        // The state has to be settled before the action. Skip and auto mode call
        // UpdateButtonHover, which passes over a pressed button and would not show it latched.
        button_strip().SetButtonState(*pressed, still_on_it ? button_state_t::hovered : button_state_t::normal);
        // Letting go beside the button cancels the action, but the input still belonged to the
        // strip.
        handled = true;
        if (still_on_it) {
            ButtonAction(*pressed);
        }
    }
}

} // namespace

bool ButtonsReady() {
    return current_slot_shown() && current_slot_holds_page() && slot_fade(which_slot_t::current) == 0 &&
           !msgwin_state().IsOpen();
}

bool ButtonEnabled(button_t button) {
    const front_end_hooks_t& front_end = hooks().front_end;
    // Quick save and quick load do without the permission for the system menu that the full save
    // and load menus need.
    const bool may_save = scene_in_front() && has_flag(flag_t::save_enable) && !front_end.nothing_to_save();
    const bool may_load = scene_in_front() && has_flag(flag_t::load_enable);
    switch (button) {
    case button_t::skip: return may_toggle_skip();
    case button_t::auto_mode: return may_toggle_auto();
    case button_t::log: return may_open_back_log();
    case button_t::menu: return scene_in_front() && front_end.system_menu_allowed();
    case button_t::save: return may_save && front_end.system_menu_allowed();
    case button_t::quick_save: return may_save;
    case button_t::load: return may_load && front_end.system_menu_allowed();
    case button_t::quick_load: return may_load && front_end.quick_save_exists();
    case button_t::next_stop: return may_skip_to_next_stop();
    }
    return false;
}

void RefreshButtonsEnabled() {
    button_strip_t& strip = button_strip();
    for (const button_t button : pictured_buttons) {
        // Without sprites there is nothing to enable, and ButtonEnabled is not asked.
        strip.set_enabled(button, strip.is_built() && ButtonEnabled(button));
        if (is_latched(button)) {
            strip.SetButtonState(button, button_state_t::latched);
        } else if (strip.state(button) == button_state_t::latched) {
            strip.SetButtonState(button, button_state_t::normal);
        }
    }
}

// Does not ask ButtonEnabled, so callers check first. forward matters to LOG and MENU alone.
bool ButtonAction(button_t button, bool forward) {
    const front_end_hooks_t& front_end = hooks().front_end;
    switch (button) {
    case button_t::skip:
    case button_t::auto_mode:
        button == button_t::skip ? toggle_skip() : toggle_auto();
        // Comes after the toggle, so that the latched picture follows the new mode at once.
        UpdateButtonHover();
        return accept(decide_sound);
    case button_t::log: return work_back_log(forward);
    case button_t::menu: return work_system_menu(forward);
    case button_t::save:
    case button_t::load:
        play_system_sound(decide_sound);
        button == button_t::save ? front_end.open_save_menu() : front_end.open_load_menu();
        return true;
    case button_t::quick_save: front_end.quick_save(); return true;
    case button_t::quick_load: front_end.quick_load(); return true;
    case button_t::next_stop: skip_to_next_stop(); return accept(decide_sound);
    }
    return refuse();
}

bool OpenLogByKey() {
    // Permission is asked for closing too, unlike in work_back_log.
    return may_open_back_log() && ButtonAction(button_t::log, !msgwin_state().IsOpen());
}

void SlideButtons(std::optional<math::point_t> pointer, double seconds) {
    if (!settings::message().button_auto_hide) {
        button_strip().set_progress(1);
    } else if (ButtonsReady()) {
        button_strip().slide(pointer, seconds);
    }
}

void ButtonInput(double seconds, bool& handled, bool& click) {
    if (handled) {
        return;
    }
    // handled stays false here, so the input is left to whatever reads it next.
    if (toplevel_menu_open() || !page_wait().pending() || has_flag(flag_t::auto_mode) || skipping() ||
        !ButtonsReady() || has_links()) {
        // Left lit or pressed, a button would act on a release that comes much later.
        for (const button_t button : pictured_buttons) {
            button_strip().SetButtonState(button,
                                          is_latched(button) ? button_state_t::latched : button_state_t::normal);
        }
        return;
    }
    handled = take_key(KeyRepeat(repeater, seconds, chosen_key()));
    // Runs even when a key was taken, so that a release in the same frame is not missed. It can
    // set handled but never clears it.
    take_mouse(handled, click);
}

bool MoveCursorOffButtons() {
    if (toplevel_menu_open() || !ButtonsReady() || has_links()) {
        return false;
    }
    // Goes by the places of a strip that is fully in, so the pointer is moved even where the
    // buttons are out of sight.
    const auto aside = button_strip().ButtonBesidePoint(window::pointer_position());
    return aside && aim_pointer(*aside);
}

void reset_buttons() {
    repeater = {};
    button_strip().release();
    // Set apart from release, which does not touch the progress.
    button_strip().set_progress(settings::message().button_auto_hide ? 0 : 1);
}

} // namespace scenario
