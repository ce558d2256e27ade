/*
 * Two of these nodes hold a shared object until another object dies or a time runs out, then drop
 * it and end themselves. The third moves a shared factor between 0 and 1 by a list of requests,
 * each valid while its anchor lives. Its step() follows the front request, brings the factor back
 * to 1 when that one does not fade or none is left, and finally takes the fader off its actor.
 */
#include "interface/actor/holders.h"

#include "core/scene/core.h"
#include "interface/actor/actor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace velmora::Interface {

watcher_1_t::watcher_1_t(std::weak_ptr<const void> watched, std::shared_ptr<const void> kept)
    : watched_(std::move(watched)) {
    kept_.reserve(1);
    kept_.push_back(std::move(kept));
}

void watcher_1_t::advance(const inputter::state_t& state) {
    if (!state.runs || !watched_.expired()) {
        return;
    }
    // Released here and not left to the destructor, so the moment does not depend on who else
    // still holds this node.
    kept_.clear();
    suicide();
}

std::shared_ptr<watcher_1_t> make_watcher_1(core::core_t& core, std::weak_ptr<const void> watched,
                                            std::shared_ptr<const void> kept) {
    auto holder = std::make_shared<watcher_1_t>(std::move(watched), std::move(kept));
    core.advancers().insert(holder);
    core.suiciders().adopt(holder);
    return holder;
}

unsell_t::unsell_t(double seconds, std::shared_ptr<const void> kept) : remaining_(seconds) {
    kept_.reserve(1);
    kept_.push_back(std::move(kept));
}

void unsell_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    // With 1 second and steps of 0.4, the third step reaches -0.2 and releases. Zero seconds
    // releases on the first running step.
    remaining_ -= state.step;
    if (remaining_ > 0) {
        return;
    }
    kept_.clear();
    suicide();
}

std::shared_ptr<unsell_t> make_unsell(core::core_t& core, double seconds, std::shared_ptr<const void> kept) {
    auto holder = std::make_shared<unsell_t>(seconds, std::move(kept));
    core.advancers().insert(holder);
    core.suiciders().adopt(holder);
    return holder;
}

namespace {

constexpr double default_pace = 0.15;
constexpr double slow_pace = 0.25;

bool means_at_once(const fade_when_t& when) {
    // A bool says only whether to act at once and leaves the pace open; a number is a pace in
    // seconds, and 0 or less means at once.
    if (const bool* flag = std::get_if<bool>(&when)) {
        return *flag;
    }
    return std::get<double>(when) <= 0;
}

} // namespace

actor_fader_t::actor_fader_t(std::weak_ptr<actor_t> actor, std::shared_ptr<double> factor)
    : advancer::node_t(0), actor_(std::move(actor)), factor_(std::move(factor)) {}

void actor_fader_t::start(std::weak_ptr<const void> anchor, std::int32_t priority, bool fade, fade_when_t when,
                          fade_when_t next_when, double target) {
    const double clamped = std::isnan(target) ? 0.0 : std::clamp(target, 0.0, 1.0);
    // The lowest priority number ends up in front, and step() obeys only the front entry.
    entries_.insert(entries_.begin(), entry_t{std::move(anchor), priority, fade, clamped, when, next_when});
    // Among equal priorities the newest comes first.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const entry_t& a, const entry_t& b) { return a.priority < b.priority; });
    while (!entries_.empty() && entries_.back().anchor.expired()) {
        entries_.pop_back();
    }
    if (means_at_once(when)) {
        // Applies the request now, without waiting for advance(). If a slower entry stays in
        // front, this tiny step hardly moves the factor.
        step(DBL_EPSILON);
    }
}

void actor_fader_t::drop_front_dead() {
    while (!entries_.empty() && entries_.front().anchor.expired()) {
        entries_.erase(entries_.begin());
    }
}

bool actor_fader_t::is_fading() {
    drop_front_dead();
    return !entries_.empty() && entries_.front().fade;
}

double actor_fader_t::pace() const {
    if (entries_.empty()) {
        const double* seconds = std::get_if<double>(&default_when_);
        return seconds ? *seconds : slow_pace;
    }
    const entry_t& front = entries_.front();
    if (const double* seconds = std::get_if<double>(&front.when)) {
        return *seconds;
    }
    if (const double* seconds = std::get_if<double>(&default_when_)) {
        return *seconds;
    }
    return front.priority < 0 ? slow_pace : default_pace;
}

bool actor_fader_t::at_once() const {
    if (!entries_.empty() && means_at_once(entries_.front().when)) {
        return true;
    }
    // The default counts even when the front entry names a pace. step() asks here before dividing
    // by pace(), so a pace of 0 or less never becomes the divisor.
    return means_at_once(default_when_);
}

void actor_fader_t::step(double seconds) {
    if (!factor_) {
        return;
    }
    double& factor = *factor_;
    if (is_fading()) {
        const double target = entries_.front().target;
        if (factor != target) {
            if (at_once()) {
                factor = target;
            } else {
                // The pace is the time for the whole way between 0 and 1: at 0.25, a step of 0.05
                // moves the factor by 0.2.
                const double by = seconds / pace();
                factor = factor < target ? std::min(target, factor + by) : std::max(target, factor - by);
            }
        }
    } else if (factor < 1.0) {
        factor = at_once() ? 1.0 : std::min(1.0, factor + seconds / pace());
    } else if (entries_.empty()) {
        // Nobody asks any more and the actor is fully seen: the fader goes.
        factor_.reset();
        if (const std::shared_ptr<actor_t> actor = actor_.lock(); actor && actor->fader().get() == this) {
            // The last share goes as this step returns.
            const std::shared_ptr<actor_fader_t> self = actor->fader();
            actor->drop_fader();
        }
        // No member may be touched from here on, as the fader's last share may have gone with the
        // block above.
        return;
    }
    if (!entries_.empty()) {
        // Kept for when this entry's anchor dies: with the list empty, the way back to 1 takes its
        // pace from here.
        default_when_ = entries_.front().next_when;
    }
}

void actor_fader_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    step(state.step);
}

} // namespace velmora::Interface
