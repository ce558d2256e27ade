/*
 * Switches skip and auto mode and answers whether the reader may use them at the moment. The modes
 * live in shared flags: skip_request is the wish, skip_active whether skipping is in effect. The
 * toggles refresh the buttons and the indicator themselves, while the two end functions only
 * change state, so other callers have to see to the display.
 */
#include "scenario/flow/modes.h"

#include "process/system_menus.h"
#include "scenario/choice/links.h"
#include "scenario/choice/selection.h"
#include "scenario/message/back_log.h"
#include "scenario/message/buttons.h"
#include "scenario/message/indicator.h"
#include "scenario/save/read_records.h"
#include "scenario/state/flags.h"
#include "scenario/state/process_names.h"
#include "scenario/state/waits.h"
#include "settings/settings.h"
#include "ui/frame_menu/menu.h"

namespace scenario {
namespace {

void show_modes() {
    RefreshButtonsEnabled();
    RefreshAutoSkipIndicator();
}

bool takes_input() {
    return scene_in_front() && !has_flag(flag_t::disable_input);
}

bool pages_can_turn() {
    return takes_input() && !msgwin_state().IsOpen() && CMenu::IsAllPassive();
}

} // namespace

void toggle_skip() {
    // Worked out before any flag changes. With a request already set this is false, so the same
    // call switches skipping off.
    const bool request = !has_flag(flag_t::skip_request) && CMenu::IsAllPassive() &&
                         (settings::message().skip_unseen || !page_is_unread());
    end_auto_mode();
    store_flag(flag_t::skip_request, request);
    // The request may stand while input or skipping is disabled, but it does not take effect here.
    store_flag(flag_t::skip_active, request && !has_flag(flag_t::disable_input) && !has_flag(flag_t::disable_skip));
    show_modes();
}

void toggle_auto() {
    if (!has_flag(flag_t::auto_mode) && CMenu::IsAllPassive()) {
        store_flag(flag_t::auto_mode, true);
        // An open back-log holds the script, so auto mode could not run on behind it.
        msgwin_state().Close();
    } else {
        end_auto_mode();
    }
    end_skip_mode();
    show_modes();
}

void end_auto_mode() {
    if (has_flag(flag_t::auto_mode)) {
        store_flag(flag_t::auto_mode, false);
        // The page wait is told only if the mode was really on, so a second call leaves a running
        // wait alone.
        page_wait().leave_auto_mode();
    }
}

void end_skip_mode() {
    store_flag(flag_t::skip_request, false);
    store_flag(flag_t::skip_active, false);
}

void interrupt_skip_mode() {
    if (!has_flag(flag_t::skip_low_cancel)) {
        end_skip_mode();
    }
}

bool scene_in_front() {
    return script_on_top() && !toplevel_menu_open();
}

bool may_toggle_skip() {
    // The request is tested first, so that skipping can be ended even while input is disabled or a
    // menu is open.
    return has_flag(flag_t::skip_request) || (pages_can_turn() && !has_flag(flag_t::disable_skip));
}

bool may_toggle_auto() {
    return has_flag(flag_t::auto_mode) || pages_can_turn();
}

bool may_open_back_log() {
    return takes_input() && !has_flag(flag_t::disable_log) && msgwin_state().Count() > 0;
}

bool may_skip_to_next_stop() {
    return pages_can_turn() && !has_flag(flag_t::disable_sel_skip) && !selection_open() && !links_active();
}

} // namespace scenario
