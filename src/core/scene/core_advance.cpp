/*
 * Turns one frame's time into one or more steps of a core. advance() has the frame's state made,
 * lets a waiting script call claim the input, and then runs either one whole step or several
 * sub-steps while a booster lives. A step offers input, advances the nodes, updates the cursor and
 * looks for a script call, in that order; a call that starts ends the frame's stepping at once.
 * Extra steps of almost no length follow for as long as step_again_ is set.
 */
#include "core/scene/core.h"
#include "core/scene/cursor_service.h"
#include "core/scene/script_calls.h"
#include "platform/math/convert.h"
#include "process/frame_input.h"
#include "process/process.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::core {
namespace {

/// The length of an extra step. Nodes take a step of 0 to mean that time stands still.
constexpr double instant = std::numeric_limits<double>::min();

// A frame of 0.05 s gives 0.05 * 59 = 2.95, so 3 steps. One of 1/60 s gives 0.98 and so 1, which
// the lower bound raises to 2 unless vsync is off.
int sub_step_count(double seconds, bool vsync_off) {
    // Just under 60, so that a frame of 1/60 s that runs a little late does not get a further step.
    constexpr double steps_per_second = 59;
    return std::max(math::to_int(std::ceil(seconds * steps_per_second)), vsync_off ? 1 : 2);
}

} // namespace

/// While it lives, the core advances in sub-steps.
class core_t::advance_booster_t final : public advancer::node_t,
                                        public suicider::node_t,
                                        public std::enable_shared_from_this<advance_booster_t> {
public:
    advance_booster_t(core_t& core, double seconds) : core_(core), seconds_left_(seconds) {}

    void extend_to(double seconds) { seconds_left_ = std::max(seconds_left_, seconds); }

    void advance(const inputter::state_t& state) override {
        // The order of the tests matters: no time is taken off while the node is not adopted or
        // the scene does not run.
        if (state.runs && adopted() && (seconds_left_ -= state.step) <= 0) {
            // The reference handed over first keeps this object alive while suicide() takes it
            // out, as its own method is still running.
            core_.defer_release(shared_from_this());
            suicide();
        }
    }

private:
    core_t& core_;
    double seconds_left_;
};

void core_t::boost_advance(double seconds) {
    // A booster that has ended can still be locked while the deferred list holds it, so adopted()
    // decides whether it can be extended or a new one is needed.
    if (const auto booster = booster_.lock(); booster && booster->adopted()) {
        booster->extend_to(seconds);
    } else {
        booster_ = enter(std::make_shared<advance_booster_t>(*this, seconds));
    }
}

void core_t::advance(CProcess& owner, bool input_blocked, double seconds) {
    owner_ = owner.weak_from_this();
    // draw() releases the deferred objects and clears the flag. A flag that is still set means two
    // advances without a draw between them, so the release happens here.
    if (std::exchange(advanced_, true)) {
        deferred_.release();
    }
    // Holds run on the frame's unscaled time, whatever fast-forward or time scale the state gets
    // below.
    timed_holds_.advance(seconds);

    inputter::state_t state = state_maker_->make(owner, input_blocked, *this, seconds);
    state.inputters = &inputters_;
    state.cursor = &cursor_;
    // From here to the end of the frame, suppress_input() reaches this very state, and so the
    // sub-steps still to come.
    const state_maker_t::current_scope_t current(*state_maker_, state);
    boosted_ = state.boosted;

    // With no owner given, the call need not wait for the scene to be on top. Once it starts, only
    // the input is withdrawn; the step's time stays, so the nodes still move in advance_whole().
    if (script_calls_ && script_calls_->check(nullptr, state, keep_alive_)) {
        state.input = state.input_blocked = false;
    }
    if (state_maker_->blocked()) {
        state.fresh_input = state.input = state.input_blocked = state.runs = false;
    }

    if (state.input && state.step > 0 && !booster_.expired()) {
        advance_in_sub_steps(owner, state);
    } else {
        advance_whole(owner, state);
    }
}

void core_t::advance_whole(CProcess& owner, inputter::state_t& state) {
    if (step(owner, state)) {
        return;
    }
    // The booster may have been entered during the step just made, or the frame may have had no
    // input or no time for sub-steps.
    if (!booster_.expired()) {
        step_again();
    }
    run_extra_steps(owner, state);
}

void core_t::advance_in_sub_steps(CProcess& owner, inputter::state_t& state) {
    const int count = sub_step_count(state.seconds, vsync_off_);
    // Both lengths are divided, so the sub-steps add up to the frame: 0.05 s in 3 steps gives
    // about 0.0167 s each.
    state.seconds /= count;
    state.step /= count;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            poll_frame_input(instant);
        }
        if (step(owner, state)) {
            return;
        }
    }
    if (run_extra_steps(owner, state)) {
        return;
    }
    // What the last step has finished may be answered in this very frame.
    poll_frame_input(instant);
    offer_input(state);
    start_script_call(owner, state);
}

bool core_t::run_extra_steps(CProcess& owner, inputter::state_t& state) {
    state.seconds = state.step = instant;
    // Ends only after a step in which nobody asked for another, or when a script call starts.
    while (step_again_) {
        poll_frame_input(instant);
        if (step(owner, state)) {
            return true;
        }
    }
    return false;
}

bool core_t::step(CProcess& owner, inputter::state_t& state) {
    // Cleared before the nodes run, so that a request made during this step survives for the loop
    // in run_extra_steps().
    step_again_ = false;
    offer_input(state);
    advancers_.advance(state);
    cursor_service().update(state);
    return start_script_call(owner, state);
}

void core_t::offer_input(inputter::state_t& state) {
    // The state points to this cursor, so it is brought up to date before the inputters read it.
    cursor_.update();
    inputters_.input(state);
}

bool core_t::start_script_call(CProcess& owner, const inputter::state_t& state) {
    return script_calls_ && script_calls_->check(&owner, state, keep_alive_);
}

} // namespace velmora::core
