/*
 * Steps an actor's timed changes of look frame by frame: dips of opacity, fades, bobbing and
 * scaling. The actor_t methods build the nodes and hand them to the scene core, and frames that do
 * not run leave every node as it stands. A fade-out and its actor share one opacity factor, which
 * the actor keeps while hidden and hands to the runner for the way back. An older runner therefore
 * has to be stopped before a new one starts on the same factor.
 */
#include "interface/actor/timers.h"

#include "core/scene/core.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

/// Dips the opacity to a value and brings it back: in over the first stretch, held, out over the last.
class alpha_timer_t final : public suicider::node_t, public advancer::node_t {
public:
    // factor_ is declared before from_, so it is already set when from_ reads the start value; the
    // parameter is empty by then. With total 1.0, fade_in 0.2 and fade_out 0.3, the hold lasts
    // from 0.2 to 0.7.
    alpha_timer_t(std::shared_ptr<double> factor, double to, double total, double fade_in, double fade_out)
        : factor_(std::move(factor)), from_(factor_ ? *factor_ : 1.0), to_(to), end_(total), fade_in_end_(fade_in),
          hold_end_(total - fade_out) {}

    void advance(const inputter::state_t& state) override {
        if (!state.runs || state.step <= 0) {
            return;
        }
        const double dt = state.step;
        // The stretch is chosen by the time before this frame's step, so a long frame can overrun
        // it, and the clamp then stops the value at the stretch's end. From 1 to 0.4 over 0.2 s,
        // 0.1 s gives 0.7 and 0.25 s still gives 0.4.
        if (t_ < fade_in_end_) {
            t_ += dt;
            const double f = fade_in_end_ == 0 ? 1.0 : t_ / fade_in_end_;
            write(std::clamp(from_ + (to_ - from_) * f, std::min(from_, to_), std::max(from_, to_)));
        } else if (t_ < hold_end_) {
            t_ += dt;
            write(to_);
        } else if (t_ < end_) {
            t_ += dt;
            const double f = end_ == hold_end_ ? 1.0 : (t_ - hold_end_) / (end_ - hold_end_);
            write(std::clamp(to_ + (1 - to_) * f, std::min(to_, 1.0), std::max(to_, 1.0)));
        } else {
            factor_.reset();
            suicide();
        }
    }

private:
    void write(double value) const {
        if (factor_) {
            *factor_ = value;
        }
    }

    std::shared_ptr<double> factor_;
    double from_;
    double to_;
    double t_ = 0;
    double end_;
    double fade_in_end_;
    double hold_end_;
};

} // namespace

void fade_runner_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (!factor_) {
        suicide();
        return;
    }
    // At the default speed a step of 0.1 s moves the factor by 0.2. The fade starts from the
    // factor's present value, so a half-faded body comes back in half the time.
    const double step = state.step * speed_;
    if (fading_in_) {
        *factor_ += step;
        if (*factor_ < 1) {
            return;
        }
        *factor_ = 1;
    } else {
        *factor_ -= step;
        if (*factor_ > 0) {
            return;
        }
        *factor_ = 0;
    }
    suicide();
}

// Gives up the runner's share however it ends, so a runner stopped early by actor_t::fade can no
// longer write to the factor.
void fade_runner_t::on_suicide(bool /*with_core*/) {
    factor_.reset();
}

/// Bobs its actor between 0.1 and 2.1 above its place, once in 2 pi seconds, except while it shows inverted colours.
class actor_t::floating_t final : public advancer::node_t {
public:
    explicit floating_t(const std::shared_ptr<actor_t>& actor) : actor_(actor) {}

    void advance(const inputter::state_t& state) override {
        if (!state.runs) {
            return;
        }
        const std::shared_ptr<actor_t> actor = actor_.lock();
        if (!actor || actor->is_inverted()) {
            return;
        }
        // The phase grows only in frames that move the body, so after a spell of inverted colours
        // the bob goes on from where it stopped.
        phase_ += state.step;
        actor->size_offset_.y = static_cast<float>(1 - std::cos(phase_) + 0.1);
        actor->update_position();
    }

private:
    std::weak_ptr<actor_t> actor_;
    double phase_ = 0;
};

/// Takes the actor's base scale from where it is to the target, in a straight line over the duration.
class actor_t::scaler_t final : public advancer::node_t, public suicider::node_t {
public:
    scaler_t(const std::shared_ptr<actor_t>& actor, float to, double duration)
        : actor_(actor), from_(actor ? actor->body_implementation().scale_y() : 1.0f), to_(to), duration_(duration) {}

    void advance(const inputter::state_t& state) override {
        if (!state.runs) {
            return;
        }
        const std::shared_ptr<actor_t> actor = actor_.lock();
        if (!actor) {
            suicide();
            return;
        }
        t_ += state.step;
        // A zero duration fails this test on the first running frame and goes straight to the
        // target. Going from 1 to 2 over 0.5 s, the scale is 1.25 after 0.125 s.
        if (t_ < duration_) {
            const float s = from_ == to_ ? from_ : from_ + (to_ - from_) * static_cast<float>(t_ / duration_);
            set(*actor, s);
            return;
        }
        set(*actor, to_);
        suicide();
    }

private:
    static void set(actor_t& actor, float s) {
        if (s != actor.base_scale_) {
            actor.base_scale_ = s;
            actor.apply_scale();
        }
    }

    std::weak_ptr<actor_t> actor_;
    float from_;
    float to_;
    double t_ = 0;
    double duration_;
};

void actor_t::fade(bool visible, bool immediate) {
    if (immediate) {
        marker_.reset(*facade_);
    }
    core::core_t& core = facade_->core();
    if (visible) {
        const std::shared_ptr<fade_runner_t> running = fade_runner_.lock();
        if (immediate) {
            // A fade that still runs keeps its factor on the body until it ends: at once, it ends now.
            if (running) {
                running->suicide();
            }
            fade_factor_.reset();
            return;
        }
        // No factor here means that the actor is not faded out, or that a fade-in already has the
        // factor; either way there is nothing to start.
        if (!fade_factor_) {
            return;
        }
        // A fade-out that still runs would pull the same factor back down.
        if (running) {
            running->suicide();
        }
        const auto runner = std::make_shared<fade_runner_t>(std::move(fade_factor_), true);
        fade_factor_.reset();
        fade_runner_ = runner;
        core.enter(runner);
        return;
    }
    if (fade_flag_ == 0) {
        return;
    }
    if (immediate) {
        fade_factor_ = add_alpha(0.0);
    } else {
        // A repeated fade-out takes up the factor already there and goes on from its present
        // value.
        alpha_token_t factor = fade_factor_ ? std::move(fade_factor_) : add_alpha(1.0);
        if (const std::shared_ptr<fade_runner_t> running = fade_runner_.lock()) {
            running->suicide();
        }
        // The actor's own share outlives the runner; without it the factor would go when the
        // runner ends at 0, and nothing would keep the body hidden.
        fade_factor_ = factor;
        const auto runner = std::make_shared<fade_runner_t>(std::move(factor), false);
        fade_runner_ = runner;
        core.enter(runner);
    }
    if (fade_factor_) {
        add_marker_hold(fade_factor_);
    }
}

void actor_t::time_alpha(double alpha, double total, double fade_in, double fade_out) {
    // The dip gets a factor of its own, so it and a running fade do not overwrite each other's
    // value.
    facade_->core().enter(std::make_shared<alpha_timer_t>(add_alpha(1.0), alpha, total, fade_in, fade_out));
}

void actor_t::set_floating(bool on) {
    // Dropping the old node first makes a repeated call start the bob again at phase 0.
    floating_.reset();
    if (on) {
        floating_ = std::make_shared<floating_t>(shared_from_this());
        facade_->core().advancers().insert(floating_);
    }
}

void actor_t::scale(float target, double duration) {
    facade_->core().enter(std::make_shared<scaler_t>(shared_from_this(), target, duration));
}

} // namespace velmora::Interface
