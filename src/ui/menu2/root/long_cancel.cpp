#include "ui/menu2/root/long_cancel.h"

namespace menu2 {
namespace {

std::weak_ptr<CLongCancel> shared_state;

} // namespace

void CLongCancel::Hold(std::shared_ptr<CLongCancel>& holder, bool on) {
    if (!on) {
        holder = nullptr;
    } else if (holder = current(); !holder) {
        shared_state = holder = std::make_shared<CLongCancel>();
    }
}

void CLongCancel::Consume() {
    if (const auto gesture = current()) {
        gesture->state_ = state_t::held;
        gesture->deadline_ = never;
    }
}

std::shared_ptr<CLongCancel> CLongCancel::current() {
    return shared_state.lock();
}

bool CLongCancel::step(bool held, double now) {
    if (!held) {
        state_ = state_t::released;
        deadline_ = never;
        return false;
    }
    if (state_ == state_t::released) {
        deadline_ = now + hold_seconds;
    }
    state_ = state_t::held;
    return now >= deadline_;
}

} // namespace menu2
