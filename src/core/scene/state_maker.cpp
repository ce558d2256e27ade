/*
 * Makes the input state for each core's frame from the process stack, the window's activity and
 * the scaled time. Grace, poll count and fast-forward are shared by the cores, so what one scene
 * uses up is gone for the next. suppress_input() works both on the state now in use, through
 * current_, and on those made later.
 */
#include "core/scene/state_maker.h"

#include "core/scene/core.h"
#include "core/scene/skip_input.h"
#include "device/input/di_application.h"
#include "platform/window/main_window.h"
#include "process/process.h"
#include "settings/settings.h"

#include <algorithm>
#include <utility>

namespace velmora::core {

std::shared_ptr<state_maker_t> state_maker_t::shared() {
    // Only a weak reference, so the maker ends with its last holder and a later core starts with a
    // new one.
    static std::weak_ptr<state_maker_t> in_use;
    std::shared_ptr<state_maker_t> maker = in_use.lock();
    if (!maker) {
        in_use = maker = std::make_shared<state_maker_t>();
    }
    return maker;
}

// An opening system menu is treated like a window losing focus, a closing one like its return,
// which starts the grace time.
state_maker_t::state_maker_t() : menu_hook_(add_message_hook([this](bool opening) { on_activate(!opening); })) {}

inputter::state_t state_maker_t::make(const CProcess& owner, bool input_blocked, core_t& core, double seconds) {
    inputter::state_t state;
    state.top = TopProcess().get() == &owner;

    const frame_time_t time = scale_time(seconds, state.top, core);
    // The core hears of fast-forward only when it begins or ends, not in each frame.
    if (std::exchange(boosting_, time.boosted) != time.boosted) {
        core.on_boost(time.boosted);
    }
    state.seconds = time.seconds;
    state.boosted = time.boosted;
    state.input_blocked = input_blocked;
    // The exchange stands first so that the flag is used up even when the window is inactive.
    state.active = !std::exchange(reset_, false) && window::is_active();
    state.runs = owner.active() && (state.active || !settings::shell().pause_inactive) && !toplevel_menu_open();
    // A running scene that is not on top gets a step but no input.
    if (state.runs && !input_blocked) {
        state.input = state.top;
        state.step = state.seconds;
    }

    const bool in_grace = grace_ > 0;
    // take_new_poll() stands first because it must run in each frame; skipped, an old poll would
    // later pass for a new one.
    state.fresh_input = take_new_poll() && state.input && state.active && !in_grace;
    if (in_grace) {
        // Grace was tested before this, so the frame that uses it up is stale too: at 0.1 s a
        // frame, 0.25 s covers three frames.
        grace_ -= state.seconds;
    }
    return state;
}

state_maker_t::frame_time_t state_maker_t::scale_time(double seconds, bool top, const core_t& core) {
    if (swallow_ && seconds > 0) {
        swallow_ = false;
        return {};
    }
    if (!top) {
        return {.seconds = seconds};
    }
    // The rate never falls below 1. With a boost rate of 4 and a time scale of 0.5, 0.016 s
    // becomes 0.032 s.
    const double rate = skip_input_held() && !boost_blocked() ? std::max(core.boost_rate(), 1.0) : 1.0;
    return {.seconds = seconds * rate * time_scale_, .boosted = rate > 1};
}

bool state_maker_t::take_new_poll() {
    const DIApplication* const input = DIApplication::get();
    const std::uint32_t poll = input ? input->poll_count() : last_poll_;
    return std::exchange(last_poll_, poll) != poll;
}

state_maker_t::current_scope_t::current_scope_t(state_maker_t& maker, inputter::state_t& state)
    : maker_(maker), outer_(std::exchange(maker.current_, &state)) {}

state_maker_t::current_scope_t::~current_scope_t() {
    maker_.current_ = outer_;
}

void state_maker_t::suppress_input() {
    start_grace();
    if (current_) {
        current_->fresh_input = false;
    }
}

void state_maker_t::start_grace() {
    // An inactive window needs none, as on_activate() starts the grace when it comes back.
    if (window::is_active()) {
        reset_ = true;
        grace_ = grace_seconds;
    }
}

void state_maker_t::on_activate(bool active) {
    if (active) {
        grace_ = grace_seconds;
    } else {
        reset_ = true;
    }
}

void state_maker_t::block_boost(std::weak_ptr<const void> token) {
    // Dead tokens are cleared out here, which keeps the list from growing; boost_blocked() merely
    // passes over them.
    std::erase_if(boost_blockers_, [](const auto& blocker) { return blocker.expired(); });
    boost_blockers_.push_back(std::move(token));
}

bool state_maker_t::boost_blocked() const {
    return std::ranges::any_of(boost_blockers_, [](const auto& blocker) { return !blocker.expired(); });
}

} // namespace velmora::core
