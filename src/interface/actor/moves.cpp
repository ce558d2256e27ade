/*
 * Moves actors over time with commands that add up the stage's step, turn it into a share or a
 * fall, and write a new position. Horizontal commands write x and z and keep the current y, while
 * vertical ones write y and keep x and z, so both sorts can run on one actor together. Horizontal
 * moves also pass leftover time to each other through the actor's catch_up. A command calls
 * finish() when its time is up, its floor is reached or its watched object is gone, and end_with()
 * gives back what it held.
 */
#include "interface/actor/moves.h"

#include "core/scene/core.h"
#include "interface/actor/actor.h"
#include "interface/actor/holders.h"
#include "interface/implement.h"
#include "puppet/implement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora::Interface {
namespace {

/// The share of a motion done; a motion without time is done at once.
double progress(double elapsed, double duration) {
    return duration > 0 ? std::min(elapsed / duration, 1.0) : 1.0;
}

} // namespace

// Moves across the floor.

horizontal_move_t::horizontal_move_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination,
                                     double duration, double exponent)
    : sustained_move_actor_command_t(owner, unit, true), destination_cell_(destination),
      destination_(cell_world(destination)), early_point_(std::abs(duration) * 0.5), duration_(duration),
      exponent_(exponent) {}

void horizontal_move_t::begin(actor_t& actor) {
    moving_token_ = std::make_shared<std::int32_t>(0);
    actor.prune_moving_tokens();
    actor.moving_tokens.push_back(moving_token_);
    if (actor.marker().cell.x != destination_cell_.x || actor.marker().cell.y != destination_cell_.y) {
        actor.set_marker_cell(destination_cell_);
    }
    start_ = *actor.position();
    // A negative duration becomes a total time here, since the distance is known only once the
    // start is. With -0.2, dx 9 and dz 12 the distance is 15 units, or 3 cells, and the move takes
    // 0.6 seconds.
    if (duration_ < 0) {
        const double dx = static_cast<double>(destination_.x) - start_.x;
        const double dz = static_cast<double>(destination_.z) - start_.z;
        duration_ = -duration_ * (std::sqrt(dx * dx + dz * dz) / 5.0);
    }
    // Falls early_lead before the end, but not before the halfway mark: 0.5 for a 0.6 second move,
    // 0.06 for one of 0.12. The nextafter bound keeps it below the duration even when that is 0.
    early_point_ = std::min(std::nextafter(duration_, -std::numeric_limits<double>::infinity()),
                            std::max(duration_ - early_lead, duration_ * 0.5));
    if (actor.catch_up > 0) {
        // Zeroed before the step, because step() may finish this move and write a new overrun that
        // a later reset would wipe out. An owed 0.05 is cut to 1/30.
        const double owed = std::exchange(actor.catch_up, 0.0);
        step(actor, std::min(longest_catch_up, owed));
        owner()->core().step_again();
    }
}

void horizontal_move_t::advance(const inputter::state_t& state) {
    if (const std::shared_ptr<actor_t> actor = step_actor(state)) {
        step(*actor, state.step);
    }
}

void horizontal_move_t::step(actor_t& actor, double seconds) {
    // The catch-up step in begin() may already have finished the move, so a later step must not
    // move the actor or record an overrun again.
    if (finished()) {
        return;
    }
    elapsed_ += seconds;
    // The exponent bends the pace: halfway through the time, 1 gives half the distance and 2 gives
    // a quarter.
    const double e = std::pow(progress(elapsed_, duration_), exponent_);
    const auto along = [&](float from, float to) {
        return from == to ? from : static_cast<float>(from + (static_cast<double>(to) - from) * e);
    };
    actor.set_position({along(start_.x, destination_.x), actor.position()->y, along(start_.z, destination_.z)});
    // Asks once, for the time left plus the tail: at 0.5 of a 0.6 second move that is 0.3 seconds.
    // Setting the point to infinity stops later steps from asking again.
    if (elapsed_ >= early_point_) {
        owner()->core().boost_advance(std::max(duration_ - elapsed_, 0.0) + boost_tail);
        early_point_ = std::numeric_limits<double>::infinity();
    }
    if (elapsed_ < duration_) {
        return;
    }
    // Ending at 0.62 of 0.6 seconds leaves 0.02. The maximum keeps a larger overrun already
    // stored, and the value is in place before finish() runs.
    actor.catch_up = std::max(actor.catch_up, elapsed_ - duration_);
    finish();
}

void horizontal_move_t::end_with(actor_t* /*actor*/) {
    moving_token_.reset();
}

// The clamp matters because the base class would read a negative duration as seconds per 5 units.
fly_t::fly_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double duration)
    : horizontal_move_t(owner, unit, destination, std::max(duration, 0.0), 1.0) {}

node_ptr make_fly(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double duration) {
    return make_command<fly_t>(owner, unit, destination, duration);
}

// Passed on negated so that the base works out the total from the distance. A speed of 0, below 0
// or NaN becomes -0.0, which is not below zero, so the move is done at its first step.
run_t::run_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double seconds_per_cell)
    : animated_horizontal_move_t(owner, unit, destination, -(seconds_per_cell > 0 ? seconds_per_cell : 0.0), 1.0) {}

void run_t::begin(actor_t& actor) {
    // Runs first because it settles duration(), which the one-off motion below is fitted to. If
    // the catch-up already finished the move, no running motion is started.
    horizontal_move_t::begin(actor);
    if (finished()) {
        return;
    }
    const auto& motion_of = actor_hooks().motion_of;
    const std::optional<motion_entry_t> motion = motion_of ? motion_of(motion_state) : std::nullopt;
    if (!motion) {
        return;
    }
    puppet::implement_t& body = actor.body_implementation();
    // The one-off is tried only when nothing plays or the current motion has a keep of 0. If it is
    // too long or does not start, the state motion below takes over. The one-off leaves
    // run_handle_ empty, so end_with() has nothing to release.
    if (actor.record()->has(actor_flag_t::runs_once) && (!body.current_player() || body.current_keep() == 0)) {
        const double length = body.animation_length(motion->name);
        if (length < longest_one_off &&
            body.play(motion->name, -1, false, false, std::min(length, duration())).started) {
            actor.motion_end_callbacks.clear();
            return;
        }
    }
    run_handle_ = body.start_state_motion(motion->name, motion_state, 0);
    actor.motion_end_callbacks.clear();
}

void run_t::end_with(actor_t* actor) {
    // The handle is passed on for a timed release only while the stage lives, since that needs the
    // owner's core; otherwise it is simply dropped.
    if (run_handle_ && stage_alive()) {
        make_unsell(owner()->core(), release_seconds, std::move(run_handle_));
    }
    run_handle_.reset();
    horizontal_move_t::end_with(actor);
}

// Moves up and down.

vertical_move_t::vertical_move_t(implement_t* owner, gameid::UNIT_ID unit, double duration, double exponent,
                                 double rate, float from, float to)
    : sustained_actor_command_t(owner, unit, true), duration_(duration), exponent_(exponent),
      rate_(std::max(rate, DBL_EPSILON)), from_(from), to_(to) {}

bool vertical_move_t::step(actor_t& actor, double seconds) {
    // The rate scales time, not height: at rate 2 a step of 0.05 counts as 0.1. The constructor
    // keeps it above zero, so a running move gets to its end.
    elapsed_ += rate_ * seconds;
    const double e = std::pow(progress(elapsed_, duration_), exponent_);
    const float height = from_ == to_ ? from_ : static_cast<float>(from_ + (static_cast<double>(to_) - from_) * e);
    const math::vec3_t at = *actor.position();
    actor.set_position({at.x, height, at.z});
    on_height(actor, height);
    return elapsed_ >= duration_;
}

launch_t::launch_t(implement_t* owner, gameid::UNIT_ID unit, double rate)
    : vertical_move_t(owner, unit, duration, 1.0, rate, 0.0f, top) {}

void launch_t::advance(const inputter::state_t& state) {
    if (const std::shared_ptr<actor_t> actor = step_actor(state); actor && step(*actor, state.step)) {
        finish();
    }
}

toss_t::toss_t(implement_t* owner, gameid::UNIT_ID unit, float height, double span, double duration)
    : sustained_actor_command_t(owner, unit, true), duration_(duration), span_(span),
      curve_(fit_parabola<double>({{{0, 0}, {0.5, height}, {1, 0}}})) {}

void toss_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    elapsed_ += state.step;
    // With height 10 and span 1, a quarter of the duration gives w = 0.25 and a height of 7.5.
    // Progress stops at 1, so an overrun can't carry w past the span.
    const double w = progress(elapsed_, duration_) * span_;
    const math::vec3_t at = *actor->position();
    actor->set_position({at.x, static_cast<float>(curve_(w)), at.z});
    if (elapsed_ >= duration_) {
        finish();
    }
}

// Falls.

fall_t::fall_t(implement_t* owner, gameid::UNIT_ID unit, float floor, double rate)
    : sustained_actor_command_t(owner, unit, false), floor_(floor), rate_(std::max(rate, DBL_EPSILON)) {}

void fall_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    // The rate scales both h and the accumulator, so about 120 steps run per second at any rate,
    // and a higher rate only adds more velocity in each. At rate 1 a step adds about 0.082, so two
    // steps fall about 0.245. The rest of the accumulator waits for the next call. The rate's
    // lower bound keeps h above zero, without which the loop might not end.
    const double h = rate_ / steps_per_second;
    accumulator_ += rate_ * state.step;
    float y = actor->position()->y;
    bool landed = false;
    while (accumulator_ >= h) {
        velocity_ += gravity * h;
        accumulator_ -= h;
        y -= static_cast<float>(velocity_);
        if (y <= floor_) {
            y = floor_;
            landed = true;
            break;
        }
    }
    const math::vec3_t at = *actor->position();
    actor->set_position({at.x, y, at.z});
    on_height(*actor, y);
    if (landed) {
        finish();
    }
}

subside_t::subside_t(implement_t* owner, gameid::UNIT_ID unit, double rate) : fall_t(owner, unit, 0.0f, rate) {}

drop_t::drop_t(implement_t* owner, gameid::UNIT_ID unit, double rate) : fall_t(owner, unit, bottom, rate) {}

// Acts once, at the first height of 0 or below; the held override also marks that this has been
// done. The fall itself goes on to the bottom.
void drop_t::on_height(actor_t& actor, float height) {
    if (height > 0 || level_override_) {
        return;
    }
    puppet::implement_t& body = actor.body_implementation();
    body.ground_level = std::numeric_limits<float>::quiet_NaN();
    level_override_ = body.add_level_override(0.0f);
    body.update_level();
}

void drop_t::end_with(actor_t* actor) {
    // Dropped before update_level(), so the body works out its level without the override. The
    // actor may already be gone.
    level_override_.reset();
    if (actor) {
        actor->body_implementation().update_level();
    }
}

// Scaling with the height.

hiscale_t::hiscale_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched, float height,
                     float scale)
    : sustained_actor_command_t(owner, unit, true), watched_(std::move(watched)),
      root_(std::sqrt(std::max(height, 0.0f))), scale_(scale) {}

void hiscale_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    if (watched_.expired()) {
        if (actor->base_scale() != 1.0f) {
            actor->set_base_scale(1.0f);
        }
        finish();
        return;
    }
    // For a reference height of 16 and a scale of 1.5, height 4 gives a share of 0.5 and a scale
    // of 1.25. Heights above the reference go past the target scale. The clamp keeps the root real
    // below the floor, and a zero reference height counts as a full share.
    const float share = root_ == 0 ? 1.0f : std::sqrt(std::max(actor->position()->y, 0.0f)) / root_;
    const float scale = scale_ == 1.0f ? 1.0f : 1.0f + (scale_ - 1.0f) * share;
    if (actor->base_scale() != scale) {
        actor->set_base_scale(scale);
    }
}

} // namespace velmora::Interface
