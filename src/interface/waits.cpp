/*
 * Decides frame by frame when each wait is over. The stage's waits first check that they are
 * unfinished and that the scene's state lets the frame count, then call finish() once their
 * condition holds; the drive wait ignores that state, makes its call and removes itself.
 */
#include "interface/waits.h"

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "core/scene/script_calls.h"
#include "interface/implement.h"

#include <algorithm>
#include <utility>

namespace velmora::Interface {

void wait_time_t::advance(const inputter::state_t& state) {
    if (finished() || !(while_advancing_ ? state.runs : state.runs && state.top)) {
        return;
    }
    remaining_ -= state.step;
    // Negated so that NaN ends the wait instead of lasting forever. With 0.03 left and steps of
    // 0.02, the second frame reaches -0.01 and finishes.
    if (!(remaining_ > 0.0)) {
        finish();
    }
}

void wait_adv_t::advance(const inputter::state_t& state) {
    if (finished() || !(state.runs && state.top)) {
        return;
    }
    const core::has_adv_t* calls = stage_alive() ? owner()->core().script_calls() : nullptr;
    if (!calls || calls->queued_calls() == 0) {
        finish();
    }
}

void wait_watch_t::advance(const inputter::state_t& state) {
    if (!finished() && state.runs && watched_.expired()) {
        finish();
    }
}

void waits_watch_t::advance(const inputter::state_t& state) {
    if (finished() || !state.runs) {
        return;
    }
    // Only the back is trimmed: an expired entry further forward stays until those behind it are
    // gone, which does not change when the list empties.
    while (!watched_.empty() && watched_.back().expired()) {
        watched_.pop_back();
    }
    if (watched_.empty()) {
        finish();
    }
}

wait_drive_t::wait_drive_t(std::weak_ptr<driver::container_t> front, std::function<void()> call)
    : advancer::node_t(priority), front_(std::move(front)), call_(std::move(call)) {}

void wait_drive_t::advance(const inputter::state_t& /*state*/) {
    if (const auto front = front_.lock(); front && !front->empty()) {
        return;
    }
    // Emptied before the call, so a nested advance cannot call it twice.
    if (std::function<void()> call = std::exchange(call_, {})) {
        call();
    }
    suicide();
}

std::shared_ptr<void> make_wait_drive(core::core_t& core, std::weak_ptr<driver::container_t> front,
                                      std::function<void()> call) {
    return core.enter(std::make_shared<wait_drive_t>(std::move(front), std::move(call)));
}

} // namespace velmora::Interface
