/*
 * Keeps the reasons for which the script may be held: the wait at a page's end, a wait for a clock
 * time, the closing curtain, and holds counted through a shared pointer. Each is one shared object
 * that lives as long as the program. A new scene resets them together, but leaves the outcome of a
 * skipped wait readable.
 */
#include "scenario/state/waits.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace scenario {
namespace {

/// Every guard shares this; a reset starts a new one.
std::shared_ptr<const void>& current_hold() {
    static std::shared_ptr<const void> hold = std::make_shared<char>();
    return hold;
}

} // namespace

std::uint32_t to_milliseconds(double seconds) {
    constexpr double longest = std::numeric_limits<std::int32_t>::max();
    // The limit is applied while the value is still a double, as converting one that does not fit
    // is undefined. 0.0019 seconds gives 1, and NaN fails the comparison and gives 0.
    return seconds > 0 ? static_cast<std::uint32_t>(std::min(seconds * 1000, longest)) : 0;
}

void page_wait_t::begin() {
    pending_ = page_shown_ = true;
    countdown_ = auto_countdown_ = 0;
    hold_time_ = 0;
}

double page_wait_t::take_hold_time() {
    return std::exchange(hold_time_, 0);
}

void page_wait_t::leave_auto_mode() {
    pending_ = pending_ || page_shown_;
    // Only a countdown that auto mode set is taken back. One from set_countdown() alone finds
    // auto_countdown_ at 0 and runs on.
    if (std::exchange(auto_countdown_, 0) != 0) {
        countdown_ = 0;
    }
}

void page_wait_t::forget_page() {
    page_shown_ = false;
    auto_countdown_ = 0;
}

void strict_wait_t::start(double deadline, bool skippable) {
    deadline_ = deadline > 0 ? deadline : 0;
    // running() looks at the deadline just stored, so the order matters: start(0, true) gives
    // skipped, start(5, true) skippable.
    state_ = !skippable ? state_t::fixed : running() ? state_t::skippable : state_t::skipped;
}

void strict_wait_t::skip() {
    deadline_ = 0;
    if (state_ == state_t::skippable) {
        state_ = state_t::skipped;
    }
}

bool strict_wait_t::pass(double now) {
    // Running out resets the state to fixed, so it never reads as skipped. A wait that was skipped
    // is no longer running, and keeps its outcome here.
    if (running() && now >= deadline_) {
        *this = {};
    }
    return !running();
}

PendingChoiceGuard::PendingChoiceGuard() : hold_(current_hold()) {}

bool choice_pending() {
    // The static pointer is one owner itself: the count is 1 with no guard and 2 with one.
    return current_hold().use_count() > 1;
}

page_wait_t& page_wait() {
    static page_wait_t wait;
    return wait;
}

strict_wait_t& strict_wait() {
    static strict_wait_t wait;
    return wait;
}

curtain_t& curtain() {
    static curtain_t state;
    return state;
}

void cancel_timed_waits() {
    page_wait().set_countdown(0);
    strict_wait().skip();
}

void reset_waits() {
    page_wait() = {};
    strict_wait().skip();
    curtain() = {};
    // Older guards go on owning the old block, which is no longer counted.
    current_hold() = std::make_shared<char>();
}

} // namespace scenario
