/*
 * Moves actors about the stage over time: lunges, steps back, straight moves, trips out and back,
 * jumps onto another actor and exchanges of place, along with a wait and a trail of afterimages.
 * Each command is a node whose advance adds the frame's step to its timers, places the actor by
 * interpolation and calls finish when done. Several leave their start point as NaN until the first
 * advance that has an actor, so a path begins where the actor then stands, not where it stood at
 * construction. Commands that watch something hold it weakly and take its expiry as their signal.
 */
#include "interface/actor/steps.h"

#include "core/scene/core.h"
#include "effect/effect.h"
#include "foundation/util/grid.h"
#include "foundation/util/numeric.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "platform/graphics/color.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace velmora::Interface {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float half_pi = 1.5707964f;
constexpr float root_2 = 1.4142135f;

// NaN in x is the mark for "not started yet"; unset_point makes such a point. Comparing with ==
// would not find it, as NaN equals nothing.
bool unset(const math::vec3_t& v) {
    return std::isnan(v.x);
}

math::vec3_t unset_point() {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan};
}

// The NaN test is needed because std::max with NaN as its first argument returns NaN.
double at_least(double value, double least) {
    return std::isnan(value) ? least : std::max(value, least);
}

/// The target of a lunge in cell units.
cell_point_t lunge_target(const step_params_t& p, cell_point_t origin, float angle, float distance) {
    if (p.target) {
        return *p.target;
    }
    // Angle 0 points towards smaller y: from (3, 5) at distance 2 the target is (3, 3).
    const float a = angle - half_pi;
    return {origin.x + distance * std::cos(a), origin.y + distance * std::sin(a)};
}

struct lunge_start_t {
    cell_point_t origin;
    float angle;
    float distance;
};

lunge_start_t lunge_start(const step_params_t& p) {
    if (p.origin_point) {
        return {*p.origin_point, p.angle, p.distance};
    }
    // INT_MIN stands for a coordinate that was not given and is carried on as NaN, not as a huge
    // number.
    const auto coordinate = [](std::int32_t v) {
        return v == INT_MIN ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v);
    };
    // Odd directions from 1 to 7 are the diagonals, where a distance of 1 becomes about 1.414 so
    // that it still spans a whole cell. The unsigned cast turns a negative direction into a large
    // number and so rules it out.
    const bool diagonal = static_cast<std::uint32_t>(p.direction) < 8 && p.direction % 2 == 1;
    return {{coordinate(p.origin_cell.x), coordinate(p.origin_cell.y)},
            yaw_of_direction(p.direction),
            diagonal ? p.distance * root_2 : p.distance};
}

} // namespace

step_hooks_t& step_hooks() {
    static step_hooks_t hooks;
    return hooks;
}

// The lunge.

step_t::step_t(implement_t* owner, gameid::UNIT_ID unit, const step_params_t& params)
    : sustained_actor_command_t(owner, unit, true), return_cell_(params.return_cell), target_body_(params.target_body),
      start_(unset_point()), warp_(params.warp) {
    const lunge_start_t from = lunge_start(params);
    const cell_point_t target = lunge_target(params, from.origin, from.angle, from.distance);
    target_ = cell_point_world(target.x, target.y);
    origin_ = cell_point_world(from.origin.x, from.origin.y);
    // Durations are kept above zero because advance divides by them. A missing way out is
    // practically instant, while a missing way back takes 0.1 seconds.
    go_duration_ = std::isnan(params.go_seconds) || params.go_seconds < DBL_MIN ? DBL_MIN : params.go_seconds;
    back_duration_ = std::isnan(params.back_seconds) ? 0.1 : std::max(params.back_seconds, DBL_MIN);
    // The hold counts from the start of the lunge, not from the arrival: with a hold of 0.5 and a
    // way out of 0.2 the actor stands at the target for about 0.3 seconds.
    hold_ = at_least(params.hold, DBL_MIN);
    const float go_height = std::isnan(params.go_height) ? 0.0f : std::max(params.go_height, 0.0f);
    // Without a height of its own the way back hops three quarters as high as the way out: 0.8
    // gives 0.6.
    const float back_height = std::isnan(params.back_height) ? 0.75f * go_height : std::max(params.back_height, 0.0f);
    go_hop_ = hop_curve(go_height);
    back_hop_ = hop_curve(back_height);
}

void step_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    if (unset(start_)) {
        if (warp_ && step_hooks().warp_executor) {
            warp_executor_ = step_hooks().warp_executor(warp_, *actor);
        }
        start_ = *actor->position();
        // Without a body to aim at, the target's height is set midway between the start and the
        // origin: heights 1.0 and 0 give 0.5.
        if (!aim_at_body()) {
            target_.y = start_.y + (origin_.y - start_.y) * 0.5f;
        }
        // This must follow the height above, which is worked out from the lunge's own origin; from
        // here on origin_ is the place to return to.
        if (return_cell_) {
            origin_ = grid_cell_world(return_cell_->cell);
        }
        // The token is kept for the whole lunge and given up just before finish.
        pause_token_ = actor->pause_bogeys();
    }
    const double dt = state.step;
    hold_ -= dt;
    if (hold_ > 0) {
        // Once the way out is over, the rest of the hold no longer touches the actor's position.
        if (go_elapsed_ < go_duration_) {
            go_elapsed_ += dt;
            if (go_elapsed_ >= go_duration_) {
                actor->set_position(target_);
            } else {
                // The square root makes the lunge fast at first: after a quarter of the time it is
                // halfway. The hop is read at the same s, so its height goes with the distance
                // covered.
                const auto s = static_cast<float>(std::sqrt(go_elapsed_ / go_duration_));
                math::vec3_t at = lerp3(start_, target_, s);
                at.y += go_hop_(s);
                actor->set_position(at);
            }
        }
        return;
    }
    back_elapsed_ += dt;
    if (back_elapsed_ < back_duration_) {
        const auto t = static_cast<float>(back_elapsed_ / back_duration_);
        // Eases in and out: at t = 0.25 the actor has covered about 0.156 of the way, at 0.5
        // exactly half. The hop here follows the plain time t.
        math::vec3_t at = lerp3(target_, origin_, 3 * t * t - 2 * t * t * t);
        at.y += back_hop_(t);
        actor->set_position(at);
        return;
    }
    actor->set_position(origin_);
    warp_executor_.reset();
    // A direction of -1 leaves the actor facing as it does.
    if (return_cell_ && return_cell_->direction != -1) {
        face(*actor, yaw_of_direction(return_cell_->direction));
    }
    pause_token_.reset();
    finish();
}

// Replaces target_ with a point on the target's body, or returns false and leaves target_ as it
// was. An unknown locator name falls back to index 0, and a point with a NaN coordinate is refused
// so that the actor is not sent there.
bool step_t::aim_at_body() {
    if (!target_body_ || owner() == nullptr) {
        return false;
    }
    const std::shared_ptr<actor_t> target = owner()->find_actor(target_body_->unit);
    if (!target) {
        return false;
    }
    const puppet::implement_t& body = target->body_implementation();
    const math::vec3_t point = body.locator_position(body.locator_index(target_body_->locator).value_or(0));
    if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z)) {
        return false;
    }
    target_ = point;
    return true;
}

node_ptr make_step(implement_t* owner, gameid::UNIT_ID unit, const step_params_t& params) {
    return make_command<step_t>(owner, unit, params);
}

// Stepping back.

stepback_t::stepback_t(implement_t* owner, gameid::UNIT_ID unit, cell_point_t point, float facing, float lift,
                       double seconds)
    : sustained_actor_command_t(owner, unit, true), start_(unset_point()),
      destination_(cell_point_world(point.x, point.y)), facing_(facing), duration_(std::max(seconds, DBL_EPSILON)) {
    // The curve is fitted over seconds as floats, which is why the shortest duration is
    // DBL_EPSILON: DBL_MIN would round to zero here and the three points would coincide.
    const auto d = static_cast<float>(duration_);
    // With 0.4 seconds and a lift of 1 the curve passes through 0, 1 and 0 at 0, 0.2 and 0.4, so
    // advance must read it with elapsed seconds, not with a fraction.
    hop_ = fit_parabola<float>({{{0, 0}, {d / 2, lift}, {d, 0}}});
}

void stepback_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    if (unset(start_)) {
        elapsed_ = 0;
        start_ = *actor->position();
        // The vector points away from the destination, so the actor moves backwards; the requested
        // facing is applied on arrival.
        face(*actor, yaw_of_vector(start_ - destination_));
    }
    elapsed_ += state.step;
    if (elapsed_ < duration_) {
        math::vec3_t at = lerp3(start_, destination_, static_cast<float>(elapsed_ / duration_));
        at.y += hop_(static_cast<float>(elapsed_));
        actor->set_position(at);
        return;
    }
    actor->set_position(destination_);
    face(*actor, facing_);
    finish();
}

// A straight move.

move2_t::move2_t(implement_t* owner, gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction,
                 double seconds, bool dust, float hop_height)
    : sustained_actor_command_t(owner, unit, true), start_(unset_point()), destination_(cell_world(destination)),
      duration_(seconds), hop_(hop_curve(hop_height)), hops_(hop_height > 0), dust_(dust),
      final_direction_(final_direction) {}

void move2_t::puff(math::vec3_t at, float size) const {
    if (!step_hooks().dust_puff) {
        return;
    }
    // The flag is raised just for the hook's call and then put back to its earlier value, so
    // effects made elsewhere do not see the change.
    const bool was = std::exchange(CEffect::StageFlag, true);
    step_hooks().dust_puff(at, size);
    CEffect::StageFlag = was;
}

void move2_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    if (unset(start_)) {
        start_ = *actor->position();
        // A hopping move puffs at take-off and landing; one along the ground leaves a trail
        // instead.
        if (dust_ && hops_) {
            puff(start_, landing_puff);
        }
    }
    elapsed_ += state.step;
    // A duration of zero fails this test at once, and the actor goes straight to its destination.
    if (elapsed_ < duration_) {
        const float t = duration_ == 0 ? 1.0f : static_cast<float>(std::max(elapsed_ / duration_, 0.0));
        math::vec3_t at = lerp3(start_, destination_, t);
        if (hops_) {
            at.y += hop_(t);
        } else if (dust_) {
            dust_timer_ += state.step;
            // Subtracting the interval keeps the remainder for the next puff. At most one puff is
            // made per advance, shrinking from size 6 at the start to 3.5 after a quarter of the
            // way and towards 1 at the end.
            if (dust_timer_ > dust_interval) {
                dust_timer_ -= dust_interval;
                puff(at, 6.0f - 5.0f * std::sqrt(t));
            }
        }
        actor->set_position(at);
        return;
    }
    if (dust_ && hops_) {
        puff(destination_, landing_puff);
    }
    actor->set_position(destination_);
    if (final_direction_ != -1) {
        face(*actor, yaw_of_direction(final_direction_));
    }
    finish();
}

// There and back.

recipro_t::recipro_t(implement_t* owner, gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
                     double hold_seconds, double back_seconds)
    : sustained_actor_command_t(owner, unit, true), start_(unset_point()),
      out_point_(cell_point_world(point.x, point.y)), back_point_(cell_world(home)), out_end_(out_seconds),
      hold_end_(out_seconds + hold_seconds), back_end_(out_seconds + hold_seconds + back_seconds) {}

void recipro_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    if (unset(start_)) {
        start_ = *actor->position();
    }
    elapsed_ += state.step;
    // The ends are running totals: 0.2 out, 0.3 hold and 0.2 back give 0.2, 0.5 and 0.7. A stage
    // of no length is passed over, and a long step may skip one.
    if (elapsed_ < out_end_) {
        phase_ = 1;
        actor->set_position(lerp3(start_, out_point_, out_end_ == 0 ? 1.0f : static_cast<float>(elapsed_ / out_end_)));
    } else if (elapsed_ < hold_end_) {
        // The exact point is set once, on entering the hold; later frames of the hold leave the
        // position alone.
        if (std::exchange(phase_, 2) != 2) {
            actor->set_position(out_point_);
        }
    } else if (elapsed_ < back_end_) {
        phase_ = 3;
        const double back = back_end_ - hold_end_;
        actor->set_position(
            lerp3(out_point_, back_point_, back == 0 ? 1.0f : static_cast<float>((elapsed_ - hold_end_) / back)));
    } else {
        if (std::exchange(phase_, 4) != 4) {
            actor->set_position(back_point_);
        }
        finish();
    }
}

// A jump onto another actor.

dynamic_t::dynamic_t(implement_t* owner, gameid::UNIT_ID unit, const dynamic_params_t& params)
    : sustained_actor_command_t(owner, unit, true), duration_(params.seconds), height_(params.hop_height) {
    // Without an owner or a target both references stay empty, and begin then takes the actor's
    // own position as the landing.
    if (const std::shared_ptr<actor_t> target = owner ? owner->find_actor(params.target) : nullptr) {
        target_ = target;
        target_locator_ =
            target->body_implementation().make_locater(static_cast<std::size_t>(std::max(params.locator, 0)));
    }
}

void dynamic_t::begin(actor_t& actor) {
    start_ = *actor.position();
    own_locator_ = actor.body_implementation().make_locater(0);
    const std::shared_ptr<actor_t> target = target_.lock();
    destination_ = target_locator_ ? target_locator_->position() : target ? *target->position() : start_;
    refit();
}

// Fits the hop to absolute heights, so it must run again whenever the landing or the offset
// changes. From height 0 to a landing at 1 with a hop of 2, the curve passes through 0, 3 and 1.
void dynamic_t::refit() {
    const math::vec3_t d = destination_ + offset_;
    hop_ = fit_parabola<float>({{{0, start_.y}, {0.5f, d.y + height_}, {1, d.y}}});
}

void dynamic_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    bool changed = false;
    if (target_locator_) {
        const math::vec3_t at = target_locator_->position();
        // A point of a body that is gone reads NaN; the landing stays where it was.
        if (!std::isnan(at.x) && at != destination_) {
            destination_ = at;
            changed = true;
        }
    }
    if (own_locator_) {
        const math::vec3_t own = own_locator_->position();
        // The offset runs from the actor's own locator 0 to its position; added to the landing, it
        // brings that locator, not the actor's position, onto the target point.
        const math::vec3_t offset = *actor->position() - own;
        if (!std::isnan(offset.x) && offset != offset_) {
            offset_ = offset;
            changed = true;
        }
    }
    if (changed) {
        refit();
    }
    elapsed_ += state.step;
    const math::vec3_t d = destination_ + offset_;
    if (elapsed_ < duration_) {
        const auto u = static_cast<float>(std::min(1.0, elapsed_ / duration_));
        // The path always runs from the original start to the newest landing, so a moving target
        // bends it. The height comes from the hop curve alone.
        const math::vec3_t across = lerp3(start_, d, u);
        actor->set_position({across.x, hop_(u), across.z});
        return;
    }
    actor->set_position(d);
    finish();
}

// The exchange.

swap_t::swap_t(implement_t* owner, const std::shared_ptr<actor_t>& actor, gameid::UNIT_ID unit, bool side,
               cell_point_t centre, cell_point_t point, std::weak_ptr<const void> watched, double seconds)
    : sustained_command_t(owner), advancer::node_t(1), watched_(std::move(watched)), unit_(unit),
      radius_(std::hypot(point.x - centre.x, point.y - centre.y)), point_(point), centre_(centre),
      duration_(std::max(seconds, DBL_MIN)), resolve_(true) {
    // The angle of the point as seen from the centre. Either side turns by minus pi: with the
    // centre at (0, 0) and the point at (1, 0), a true side starts at (-1, 0) and ends at the
    // point.
    const float w = wrap_period(2 * pi, std::atan2(point.y - centre.y, point.x - centre.x) + pi) - pi;
    start_angle_ = side ? w + pi : w;
    end_angle_ = side ? w : w - pi;
    fade_from_ = side ? 0 : 1;
    fade_to_ = side ? 1 : 0;
    angle_ = start_angle_;
    // An actor handed in needs no lookup, and it gets no fade either, since the factor is added
    // only where the unit is looked up.
    if (actor) {
        actor_ = actor;
        resolve_ = false;
    }
}

void swap_t::advance(const inputter::state_t& state) {
    // Nothing starts while the watched object lives, so the duration counts from its expiry.
    if (finished() || !watched_.expired()) {
        return;
    }
    // The unit is looked up once, before the test for a running frame, so its starting fade is
    // applied even while time stands still. If it is not found, the timer still runs out and the
    // command finishes.
    if (resolve_) {
        resolve_ = false;
        if (const std::shared_ptr<actor_t> actor = stage_alive() ? owner()->find_actor(unit_) : nullptr) {
            actor_ = actor;
            fade_ = actor->body_implementation().add_factor(fade_from_);
        }
    }
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    const std::shared_ptr<actor_t> actor = actor_.lock();
    if (elapsed_ < duration_) {
        const double t = elapsed_ / duration_;
        if (fade_) {
            *fade_ = fade_from_ + (fade_to_ - fade_from_) * t;
        }
        if (actor) {
            angle_ = start_angle_ + (end_angle_ - start_angle_) * static_cast<float>(t);
            const float x = centre_.x + radius_ * std::cos(angle_);
            const float y = centre_.y + radius_ * std::sin(angle_);
            actor->body_implementation().position = cell_point_world(x, y);
        }
        return;
    }
    if (actor) {
        actor->body_implementation().position = cell_point_world(point_.x, point_.y);
    }
    finish();
}

node_ptr make_swap(implement_t* owner, const std::shared_ptr<actor_t>& actor, cell_point_t centre, cell_point_t point,
                   std::weak_ptr<const void> watched, double seconds) {
    return make_command<swap_t>(owner, actor, actor ? actor->unit() : 0, true, centre, point, std::move(watched),
                                seconds);
}

// Waiting with a unit.

unit_wait_t::unit_wait_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched)
    : sustained_actor_command_t(owner, unit, false), watched_(std::move(watched)) {}

void unit_wait_t::advance(const inputter::state_t& state) {
    // Expiry alone does not end the wait; step_actor must also return an actor in that frame.
    if (step_actor(state, true) && watched_.expired()) {
        finish();
    }
}

// Afterimages.

blur_t::blur_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched)
    : sustained_actor_command_t(owner, unit, false), watched_(std::move(watched)), countdown_(DBL_MIN) {}

void blur_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> actor = step_actor(state);
    if (!actor) {
        return;
    }
    // The countdown starts at DBL_MIN, so the first frame with a positive step already leaves an
    // image. The watched object is looked at only when the countdown runs out, so the end may come
    // up to one interval late.
    countdown_ -= state.step;
    if (countdown_ > 0) {
        return;
    }
    if (watched_.expired()) {
        finish();
        return;
    }
    countdown_ += interval;
    if (actor->body()) {
        // The image is a copy of the body at this moment and enters the core as a node of its own,
        // so it goes on fading after this command has finished.
        owner()->core().enter(std::make_shared<fadeout_t>(std::make_shared<puppet::puppet_t>(*actor->body())));
    }
}

blur_t::fadeout_t::fadeout_t(std::shared_ptr<puppet::puppet_t> copy)
    : copy_(std::move(copy)), alpha_(copy_->implementation().add_factor(1.0)),
      colour_(copy_->implementation().add_color({1, 1, 1, 1})) {
    // Sets the starting look at once, so that the copy does not keep full opacity and plain white
    // until its first advance.
    apply(0);
}

void blur_t::fadeout_t::apply(double p) {
    *alpha_ = 0.75 - 0.75 * p;
    // Red and green fall from 128 to 48 while blue stays at 255, so the image turns bluer as it
    // fades: halfway, they are 88 and the opacity factor is 0.375.
    const auto g = static_cast<std::uint8_t>(std::clamp(128.0 - 80.0 * p, 48.0, 128.0));
    *colour_ = gfx::color_value_t::from(gfx::argb(255, g, g, 255));
}

void blur_t::fadeout_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    if (elapsed_ < duration) {
        apply(elapsed_ / duration);
        return;
    }
    apply(1);
    alpha_.reset();
    colour_.reset();
    suicide();
}

} // namespace velmora::Interface
