// Opening, working and closing the back-log's window.

#include "device/input/di_application.h"
#include "process/system_menus.h"
#include "scenario/choice/links.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/pace.h"
#include "scenario/message/back_log.h"
#include "scenario/message/back_log_window.h"
#include "scenario/message/buttons.h"
#include "scenario/message/fonts.h"
#include "scenario/message/indicator.h"
#include "scenario/message/slots.h"
#include "scenario/state/flags.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"

#include <limits>

namespace scenario {
namespace {

using stride_t = back_log_view_t::stride_t;
using outcome_t = back_log_view_t::outcome_t;
using part_t = back_log_scroll_bar_t::part_t;

/// After opening and closing, so that one press does not act twice.
constexpr double input_pause = 0.2;
/// After the wheel has rolled past the newest page, so that it does not roll on through unread ones.
constexpr double wheel_pause = 0.5;

// CBackLog::Update asks this only while the log is closed and the input is unhandled. The four
// conditions must hold together, so a page with links or with its slot hidden does not give its
// keys to the log.
bool may_open_from_page() {
    return page_wait().pending() && current_slot_shown() && !has_links() && may_open_back_log();
}

void end_reading_modes() {
    if (has_flag(flag_t::auto_mode) || has_flag(flag_t::skip_request)) {
        end_auto_mode();
        cancel_timed_waits();
        interrupt_skip_mode();
        RefreshButtonsEnabled();
        RefreshAutoSkipIndicator();
    }
}

/// A page that is on show keeps the wheel's steps forward.
std::uint32_t take_wheel_step(bool open) {
    // A step up wins over a step down. The wheel is reset only for a step that is used, so a step
    // down while the log is closed stays there for the page.
    const std::uint32_t key = wheel().stepped_up() ? VK_UP : open && wheel().stepped_down() ? VK_DOWN : 0;
    if (key != 0) {
        wheel().reset();
    }
    return key;
}

// Brings scroll bar, keyboard, stick, pad and mouse to one set of VK_ codes, so that they share
// one repeater and one switch in move_view(). The thumb has no entry, as follow_pointer() has
// already moved the view by then. The two Escape sources count only while the log is open.
std::uint32_t chosen_key(bool open, part_t held) {
    const std::int32_t stick = stick_direction().y;
    const std::pair<bool, std::uint32_t> sources[] = {
        {held == part_t::up_arrow, VK_UP},
        {held == part_t::down_arrow, VK_DOWN},
        {held == part_t::track_above, VK_PRIOR},
        {held == part_t::track_below, VK_NEXT},
        {key_held(VK_UP) || key_held(VK_NUMPAD8), VK_UP},
        {key_held(VK_DOWN) || key_held(VK_NUMPAD2), VK_DOWN},
        {key_held(VK_PRIOR), VK_PRIOR},
        {key_held(VK_NEXT), VK_NEXT},
        {key_held(VK_HOME), VK_HOME},
        {key_held(VK_END), VK_END},
        {open && cancel_key_pressed(), VK_ESCAPE},
        {stick < 0, VK_UP},
        {stick > 0, VK_DOWN},
        {pad_held(4) || pad_held(6), VK_PRIOR},
        {pad_held(5) || pad_held(7), VK_NEXT},
        {open && right_button_pressed(), VK_ESCAPE},
    };
    return last_chosen(sources);
}

// Only the up and down keys use `small_stride`. Zero and VK_ESCAPE fall to the default and leave
// the view as it is; take_keys() looks at Escape itself.
outcome_t move_view(back_log_view_t& view, std::uint32_t key, stride_t small_stride) {
    switch (key) {
    case VK_UP: return view.ScrollBack(small_stride);
    case VK_PRIOR: return view.ScrollBack(stride_t::page);
    case VK_HOME: return view.ScrollBack(stride_t::end);
    case VK_DOWN: return view.ScrollForward(small_stride);
    case VK_NEXT: return view.ScrollForward(stride_t::page);
    case VK_END: return view.ScrollForward(stride_t::end);
    default: return outcome_t::stuck;
    }
}

} // namespace

bool CBackLog::IsOpen() const {
    return window_ && window_->is_open();
}

void CBackLog::Open(bool to_oldest) {
    if (IsOpen()) {
        return;
    }
    // A window that is still fading out can be left here. It goes before the new one is built,
    // since make_unique would otherwise construct the second while the first still exists.
    window_ = nullptr;
    end_reading_modes();
    release_hovered_link();
    ReleaseFontCache();
    // The window keeps a reference to `log_` and fixes its number of entries now.
    window_ = std::make_unique<CBackLogWindow>(log_, to_oldest);
    input_guard().wait_timer = input_pause;
    stop_voices_if_player_wants();
}

// The window object stays after this, so that Draw() can show the fade and drop it when that is
// over.
void CBackLog::Close() {
    if (!IsOpen()) {
        return;
    }
    window_->close();
    input_guard().wait_timer = input_pause;
    ReleaseFontCache();
    rehover_links();
    DIApplication::ClearState(false);
}

void CBackLog::Update(std::optional<math::point_t> pointer, double& seconds, bool& handled) {
    if (window_) {
        // Comes before the menu check and before `seconds` is cut below, so the fade runs on under
        // an open menu and at its full pace.
        window_->advance_fade(seconds);
    }
    if (toplevel_menu_open()) {
        return;
    }
    if (!handled && (IsOpen() || may_open_from_page())) {
        take_keys(pointer, seconds, handled);
    }
    // Asked again, because take_keys() may just have opened or closed the window. One opened in
    // this frame is served with `handled` set, so the same press does not also replay a voice.
    if (IsOpen()) {
        window_->serve_rows(pointer, handled);
        // The scene stands still, but a frame of no time at all would count as a redraw.
        seconds = std::min(seconds, std::numeric_limits<double>::min());
    }
}

void CBackLog::take_keys(std::optional<math::point_t> pointer, double seconds, bool& handled) {
    const bool open = IsOpen();
    const part_t held =
        open ? window_->scroll_bar().follow_pointer(pointer, left_button_pressed(), left_button_held()) : part_t::none;
    const std::uint32_t wheel_key = take_wheel_step(open);
    // The repeater and the wheel are stepped before disable_input is looked at, so their input is
    // used up even while the flag discards the key. The wheel bypasses the repeater and counts
    // only when that gives no key.
    const std::uint32_t repeated_key = KeyRepeat(repeater_, seconds, chosen_key(open, held));
    const std::uint32_t key = has_flag(flag_t::disable_input) ? 0 : repeated_key != 0 ? repeated_key : wheel_key;

    if (!open) {
        // Only keys that lead back open the log. Home opens it at the oldest entry, the other two
        // at the newest.
        if (key == VK_UP || key == VK_PRIOR || key == VK_HOME) {
            Open(key == VK_HOME);
            play_system_sound(decide_sound);
            handled = true;
        }
        return;
    }
    // An arrow of the bar scrolls the view and leaves the selected row where it is, while the up
    // and down keys walk the selection and scroll only at the edge.
    const bool by_arrow = held == part_t::up_arrow || held == part_t::down_arrow;
    const outcome_t outcome = move_view(window_->view(), key, by_arrow ? stride_t::entry : stride_t::row);
    if (outcome == outcome_t::selected) {
        play_system_sound(cursor_sound);
    } else if (outcome == outcome_t::past_newest || key == VK_ESCAPE) {
        Close();
        play_system_sound(cancel_sound);
        input_guard().link_guard_timer = wheel_pause;
        handled = true;
    }
}

void CBackLog::Draw() {
    // Checked before drawing, so a window whose fade ended in this frame's Update() is not drawn
    // once more.
    if (window_ && window_->is_gone()) {
        window_ = nullptr;
    }
    if (window_) {
        window_->draw();
    }
}

} // namespace scenario
