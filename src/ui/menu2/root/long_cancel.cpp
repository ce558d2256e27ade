/*
 * Times one long press for all widgets that hold a share of it, with a weak reference that lets
 * the state end with the last share.
 */
#include "ui/menu2/root/long_cancel.h"

#include <mutex>

namespace menu2 {
namespace {

/// Taken inside the root's lock, never around it.
std::mutex gesture_lock;
std::weak_ptr<CLongCancel> shared_state;

} // namespace

void CLongCancel::Hold(std::shared_ptr<CLongCancel>& holder, bool on) {
    const std::scoped_lock guard(gesture_lock);
    if (!on) {
        holder = nullptr;
    } else if (!holder && !(holder = shared_state.lock())) {
        shared_state = holder = std::make_shared<CLongCancel>();
    }
}

void CLongCancel::Consume() {
    const std::scoped_lock guard(gesture_lock);
    if (const auto gesture = shared_state.lock()) {
        // Held without a deadline is what used_up looks for; step sets a new deadline only after a
        // release.
        gesture->state_ = state_t::held;
        gesture->deadline_ = never;
    }
}

std::shared_ptr<CLongCancel> CLongCancel::current() {
    const std::scoped_lock guard(gesture_lock);
    return shared_state.lock();
}

bool CLongCancel::used_up() const {
    const std::scoped_lock guard(gesture_lock);
    return state_ == state_t::held && deadline_ == never;
}

bool CLongCancel::step(bool held, double now) {
    const std::scoped_lock guard(gesture_lock);
    if (!held) {
        state_ = state_t::released;
        deadline_ = never;
        return false;
    }
    // A press first seen at 10.0 is long from 10.5 on, in every frame. Coming from unknown, the
    // deadline stays infinite.
    if (state_ == state_t::released) {
        deadline_ = now + hold_seconds;
    }
    state_ = state_t::held;
    return now >= deadline_;
}

} // namespace menu2
