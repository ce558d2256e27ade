/*
 * Makes a script wait and decides in each frame whether it may go on. The commands only set shared
 * state: the page wait with its countdown, the strict wait and the curtain. script_may_resume runs
 * these down and gives the answer. A waiting page ends by turn_page, by pass_page or by a
 * countdown that runs out, and its text is released in all three cases.
 */
#include "scenario/flow/pace.h"

#include "foundation/system/elapsed.h"
#include "process/cursor/cursor.h"
#include "process/system_menus.h"
#include "scenario/entries/entry_list.h"
#include "scenario/flow/modes.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/indicator.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "script/host.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "ui/frame_menu/menu.h"

#include <algorithm>

namespace scenario {
namespace {

/// Long enough to count as a wait, and over by the next frame.
constexpr double skipped_strict_wait = 0.0001;

std::uint32_t auto_interval() {
    // A negative setting has to become 0 before the cast, or it would turn into a huge unsigned
    // time.
    return static_cast<std::uint32_t>(std::max(settings::message().auto_interval, 0));
}

std::uint32_t auto_time_of_page() {
    if (voice_playing()) {
        // The countdown stands still while a voice plays, so only the pause after the voice is
        // needed.
        return auto_interval();
    }
    const bool leaves_time_to_read = !settings::message().auto_no_voice_to_skip;
    // The longer time wins: with 1200 ms for the page, 2000 ms of typing and an interval of 500
    // ms, the page stays 2500 ms. If the player skips pages without a voice, the 1200 ms remain.
    return std::max(page_auto_time_ms(), leaves_time_to_read ? typing_time_ms() + auto_interval() : 0);
}

void hide_message_window() {
    hide_slots(true);
    SetNextPageMark(false);
}

/// With both windows up, the text that has just been read stays beside the answer to it.
void release_read_page() {
    release_page(has_flag(flag_t::multi_msg) ? which_slot_t::other : which_slot_t::current);
}

void end_page_wait() {
    page_wait().end();
    page_wait().forget_page();
    cancel_timed_waits();
    stop_voices_if_player_wants();
}

bool script_is_held() {
    return curtain().seconds_left > 0 || choice_pending() || (CMenu::Active() && !CMenu::IsAllPassive()) ||
           toplevel_menu_open() || msgwin_state().IsOpen();
}

bool auto_mode_awaits_voice() {
    // Without a countdown there is nothing for the voice to delay; the page wait or the strict
    // wait decides then.
    if (!has_flag(flag_t::auto_mode) || page_wait().countdown_ms() == 0) {
        return false;
    }
    if (voice_playing()) {
        return true;
    }
    stop_all_voices();
    return false;
}

bool timed_waits_are_over(double seconds) {
    if (skipping()) {
        cancel_timed_waits();
        return true;
    }
    if (const std::uint32_t left = page_wait().countdown_ms(); left > 0) {
        // A frame shorter than a millisecond still takes 1 off, or the countdown would stand still
        // at high frame rates. A frame without time takes nothing.
        const std::uint32_t passed = seconds > 0 ? std::max(to_milliseconds(seconds), 1U) : 0;
        // Both values are unsigned, so the subtraction is capped: 10 left and 16 passed gives 0
        // instead of wrapping round.
        page_wait().set_countdown(left - std::min(left, passed));
        if (left > passed) {
            return false;
        }
        // Reached when the countdown runs out in this frame; the page is released here without a
        // click.
        page_wait().end();
        page_wait().forget_page();
        release_read_page();
    }
    return strict_wait().pass(ElapsedSeconds());
}

bool page_wait_is_over() {
    if (!page_wait().pending()) {
        return true;
    }
    if (has_flag(flag_t::auto_mode)) {
        // The wait for the reader is exchanged for a countdown, which timed_waits_are_over runs
        // down from the next frame on. This is the case of auto mode being switched on while a
        // page already waits.
        page_wait().end();
        // Only a countdown that runs out releases the page, so there has to be one.
        page_wait().set_auto_countdown(std::max(auto_interval(), 1U));
        ShowAutoSkipBegin();
    } else if (skipping() && text_is_typing()) {
        // Skipping takes two frames for a page that is still typing: this one completes the text,
        // the next turns the page.
        complete_typing();
    } else if (skipping()) {
        turn_page();
        return true;
    }
    return false;
}

} // namespace

void end_page(std::int32_t page_id, double seconds, bool mark_read) {
    // The fast-forward compares this count before and after a step to learn whether the step made
    // a page.
    progress().count_page();
    if (const auto frames = script_call_stack(); mark_read && !frames.empty()) {
        MarkTextRead(frames.back().script, page_id);
    }
    flush_page_lines();
    restart_snapshot_text();
    save_point_reached();
    close_page_text();

    strict_wait().skip();
    page_wait().begin();
    RefreshButtonsEnabled();
    RefreshAutoSkipIndicator();
    if (seconds > 0) {
        // The time to read starts after the typing: 1500 ms of typing and 2 seconds make 3500 ms.
        // The 2 seconds are also kept by themselves, for a reader who completes the text early.
        page_wait().set_countdown(typing_time_ms() + to_milliseconds(seconds));
        page_wait().set_hold_time(seconds);
    } else if (has_flag(flag_t::auto_mode)) {
        page_wait().set_auto_countdown(auto_time_of_page());
    }
    show_slots_at_once();
    SetNextPageMark(!has_flag(flag_t::disable_input) && current_slot_holds_page());
}

entry_wait_t wait_command(std::u16string_view entry_name, double seconds, bool clear_snapshot) {
    if (clear_snapshot) {
        clear_snapshot_text();
    }
    hide_message_window();
    if (!entry_name.empty()) {
        const scene_picture_t* const picture = FindScenePicture(entry_name);
        return !picture                   ? entry_wait_t::no_entry
               : picture->program.empty() ? entry_wait_t::idle
                                          : entry_wait_t::running;
    }
    // With effects switched off the wait shrinks to 0, and nothing is counted for the fast-forward
    // either.
    const double wait = has_flag(flag_t::adv_effect_enable) ? seconds : 0;
    fast_forward().add_elapsed(wait);
    // A fast-forward does not wait at all, since the time counted above is made up for by the
    // pictures. Skipping leaves 1 ms, which the next frame's check clears.
    page_wait().set_countdown(fast_forwarding() ? 0 : skipping() ? 1 : to_milliseconds(wait));
    return entry_wait_t::no_entry;
}

void start_strict_wait(double deadline, bool skippable) {
    hide_message_window();
    if (fast_forwarding()) {
        // A deadline of 0 lies in the past of the clock, so the wait is over when it is first
        // checked.
        deadline = 0;
    } else if (skipping()) {
        deadline = ElapsedSeconds() + skipped_strict_wait;
    } else if (!has_flag(flag_t::adv_effect_enable)) {
        deadline = 0;
    }
    strict_wait().start(deadline, skippable);
}

void start_curtain(bool closing, double seconds) {
    // The offset of the picture tells whether there are bars: a view that starts at left 0, top 60
    // gets a curtain, one at 0, 0 does not. The next-page mark and skip mode are dealt with in
    // both cases.
    if (const math::rect_t& view = settings::screen().view; view.left > 0 || view.top > 0) {
        curtain() = {closing, fast_forwarding() ? 0 : seconds >= 0 ? seconds : curtain_t::default_seconds};
    }
    SetNextPageMark(false);
    interrupt_skip_mode();
}

void turn_page() {
    release_page(which_slot_t::current);
    hide_slots(false);
    end_page_wait();
    // Whoever reads on with the keys has no use for the pointer, until the mouse moves again.
    if (!left_button_held()) {
        SetCursorShape(cursor_shape_none);
    }
}

void pass_page() {
    if (!page_wait().pending()) {
        return;
    }
    release_read_page();
    // With both windows in use, the page just read has to stay in view, so nothing is hidden.
    if (!has_flag(flag_t::multi_msg)) {
        hide_slots(true);
    }
    end_page_wait();
}

void stop_voices_if_player_wants() {
    if (settings::message().voice_skip && voice_playing()) {
        stop_all_voices();
    }
}

bool script_may_resume(double seconds) {
    // Runs down before the tests below, because a curtain with time left holds the script.
    // Skipping drops the rest at once.
    curtain().seconds_left = skipping() ? 0 : std::max(curtain().seconds_left - seconds, 0.0);
    if (has_flag(flag_t::disable_input) || has_flag(flag_t::disable_skip)) {
        store_flag(flag_t::skip_request, false);
    }
    // The order matters, as the first test that fails keeps the later ones from running. While a
    // menu, a choice or the back-log holds the script, or a voice is awaited, no countdown moves
    // and no page is turned.
    return !script_is_held() && !auto_mode_awaits_voice() && timed_waits_are_over(seconds) && page_wait_is_over();
}

} // namespace scenario
