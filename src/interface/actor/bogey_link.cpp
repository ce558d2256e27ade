// The link that keeps a carried actor beside its carrier, as its double.

#include "core/scene/core.h"
#include "foundation/util/numeric.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::Interface {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr float pi = std::numbers::pi_v<float>;
constexpr float close_enough = 0.001f;
/// A tenth of a degree.
constexpr float close_enough_yaw = 0.0017453292f;

/// Compares as changed when either side is NaN.
bool same(float a, float b) {
    return a == b;
}

bool same(math::vec3_t a, math::vec3_t b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool same(const polar_t& a, const polar_t& b) {
    return a.yaw == b.yaw && a.pitch == b.pitch && a.distance == b.distance;
}

// Takes expired entries only from the end, so one behind a live entry may stay. The list still
// comes out empty exactly when nothing in it is alive, which is what advance asks.
void prune_back(std::vector<std::weak_ptr<const void>>& list) {
    while (!list.empty() && list.back().expired()) {
        list.pop_back();
    }
}

/// The share of the gap that a step closes. A step longer than the easing time arrives rather than overshooting, so a
/// long frame can never swing the offset past its target and back.
double ease_share(double seconds) {
    // The share applies to the gap that remains: two steps of half the easing time leave a quarter
    // of it.
    return std::min(1.0, seconds / connect_bogey_t::ease_seconds);
}

void ease_toward(float& value, float target, double share) {
    if (value == target) {
        return;
    }
    const float d = target - value;
    // Landing exactly on the target lets same(current_, target_) become true in advance, which
    // ends the easing.
    value = std::abs(d) > close_enough ? static_cast<float>(value + static_cast<double>(d) * share) : target;
}

void ease_yaw_toward(float& value, float target, double share) {
    if (value == target) {
        return;
    }
    // Turns the short way round. In degrees, from 350 to 10 the wrapped sum is 200 and d is 20,
    // not -340. The step is added to the unwrapped value, which may pass a full turn until it
    // snaps to the target.
    const float from = wrap_period(two_pi, value);
    const float to = wrap_period(two_pi, target);
    const float d = wrap_period(two_pi, to - from + pi) - pi;
    value = std::abs(d) > close_enough_yaw ? static_cast<float>(value + static_cast<double>(d) * share) : target;
}

/// Whether the carried actor turns with the carrier: not when its record fixes its slant, nor while a hug turns it.
bool turns_with_carrier(const actor_t& carried) {
    return !carried.record()->has(actor_flag_t::fixed_yaw) && !carried.is_clinging();
}

} // namespace

connect_bogey_t::connect_bogey_t(const std::shared_ptr<actor_t>& carrier_actor,
                                 const std::shared_ptr<actor_t>& carried_actor)
    : advancer::node_t(priority), carrier(carrier_actor), carried(carried_actor) {
    // Without both actors the link stays idle, since advance returns when either cannot be locked.
    if (!carrier_actor || !carried_actor) {
        return;
    }
    actor_t& a = *carrier_actor;
    actor_t& b = *carried_actor;
    puppet::implement_t& carrier_body = a.body_implementation();
    puppet::implement_t& body = b.body_implementation();

    if (const std::shared_ptr<puppet::pose_request_t> pose = carrier_body.current_pose_request()) {
        pose_copies_.push_back({pose, body.clone_pose_request(*pose)});
    }
    // Target and current start equal, so the carried actor appears in place without easing.
    target_ = current_ = beside_offset(false, carrier_body.yaw);
    current_vector_ = polar_to_vector(current_);

    // These copies of the carrier's state are what copy_transform later compares against to find
    // changes.
    carrier_position_ = *a.position();
    carrier_scale_ = a.base_scale();
    carrier_yaw_ = a.start_yaw();
    carrier_pitch_ = a.start_pitch();
    carrier_tilt_pivot_ = carrier_body.tilt_pivot;
    carrier_flip_ = carrier_body.flip();

    b.set_position(carrier_position_ + current_vector_);
    if (b.base_scale() != carrier_scale_) {
        b.set_base_scale(carrier_scale_);
    }
    b.set_start_facing(carrier_yaw_, carrier_pitch_);
    if (turns_with_carrier(b)) {
        body.yaw = carrier_yaw_ + b.base_yaw();
        body.pitch = carrier_pitch_;
        body.refresh();
    }
    body.tilt_pivot = carrier_tilt_pivot_;
    b.body()->set_flip(carrier_flip_);

    // False copies all four lists whatever their stamps and records the stamps for later
    // comparison.
    copy_looks(a, b, false);

    // The link owns the lift and remembers the body it raised, not the actor, so the destructor
    // updates that same body even if the actor has taken another since.
    lift_ = std::make_shared<float>(lift_height);
    body.add_elevation_offset(lift_);
    body.update_elevation();
    lifted_body_ = b.body()->shared_implementation();
}

connect_bogey_t::~connect_bogey_t() {
    // Released before the update, so that the elevation is worked out without the lift.
    lift_.reset();
    if (const std::shared_ptr<puppet::implement_t> body = lifted_body_.lock()) {
        body->update_elevation();
    }
}

std::shared_ptr<connect_bogey_t> make_bogey_link(const std::shared_ptr<actor_t>& carrier,
                                                 const std::shared_ptr<actor_t>& carried) {
    auto link = std::make_shared<connect_bogey_t>(carrier, carried);
    // The link joins the advancers only when both actors and a facade exist; it is returned either
    // way, so a caller may get one that is never stepped.
    if (carrier && carried && carrier->facade()) {
        carrier->facade()->core().advancers().insert(link);
    }
    return link;
}

void connect_bogey_t::copy_pose(actor_t& from, actor_t& to) {
    while (!pose_copies_.empty() && pose_copies_.back().source.expired()) {
        pose_copies_.pop_back();
    }
    const std::shared_ptr<puppet::pose_request_t> pose = from.body_implementation().current_pose_request();
    // Only the newest copy is compared, so a lasting pose is cloned once, while poses A, B, A give
    // three copies as long as all live.
    if (pose && (pose_copies_.empty() || pose_copies_.back().source.lock() != pose)) {
        pose_copies_.push_back({pose, to.body_implementation().clone_pose_request(*pose)});
    }
}

// Copies only what differs from the remembered carrier state. The result is true for a change of
// scale or start yaw, after which advance works out a new offset; a change of position is told
// through moved, and pitch, flip and tilt pivot need neither.
bool connect_bogey_t::copy_transform(actor_t& from, actor_t& to, bool& moved) {
    const puppet::implement_t& carrier_body = from.body_implementation();
    puppet::implement_t& body = to.body_implementation();
    bool changed = false;
    if (!same(*from.position(), carrier_position_)) {
        moved = true;
        carrier_position_ = *from.position();
    }
    if (!same(from.base_scale(), carrier_scale_)) {
        changed = true;
        carrier_scale_ = from.base_scale();
        if (to.base_scale() != carrier_scale_) {
            to.set_base_scale(carrier_scale_);
        }
    }
    if (!same(from.start_yaw(), carrier_yaw_)) {
        changed = true;
        carrier_yaw_ = from.start_yaw();
        // The carried actor's own start pitch is passed back, so only the yaw changes; the pitch
        // step below does the reverse.
        to.set_start_facing(carrier_yaw_, to.start_pitch());
        if (turns_with_carrier(to)) {
            body.yaw = carrier_yaw_ + to.base_yaw();
        }
    }
    if (!same(from.start_pitch(), carrier_pitch_)) {
        carrier_pitch_ = from.start_pitch();
        to.set_start_facing(to.start_yaw(), carrier_pitch_);
        if (turns_with_carrier(to)) {
            body.pitch = carrier_pitch_;
        }
    }
    if (carrier_body.flip() != carrier_flip_) {
        carrier_flip_ = carrier_body.flip();
        to.body()->set_flip(carrier_flip_);
    }
    if (!same(carrier_body.tilt_pivot, carrier_tilt_pivot_)) {
        carrier_tilt_pivot_ = carrier_body.tilt_pivot;
        body.tilt_pivot = carrier_tilt_pivot_;
    }
    return changed;
}

void connect_bogey_t::copy_looks(actor_t& from, actor_t& to, bool immediate) {
    const puppet::look_lists_t& looks = from.body_implementation().looks();
    puppet::implement_t& body = to.body_implementation();
    // Each list has its own stamp, so a colour change does not copy the other lists again.
    if (looks.colors.stamp() != colour_stamp_ || !immediate) {
        body.copy_look_list(looks.colors, immediate);
        colour_stamp_ = looks.colors.stamp();
    }
    if (looks.values.stamp() != value_stamp_ || !immediate) {
        body.copy_look_list(looks.values, immediate);
        value_stamp_ = looks.values.stamp();
    }
    if (looks.alphas.stamp() != alpha_stamp_ || !immediate) {
        body.copy_look_list(looks.alphas, immediate);
        alpha_stamp_ = looks.alphas.stamp();
    }
    if (looks.inverts.stamp() != invert_stamp_ || !immediate) {
        body.copy_invert_list(from.body_implementation(), immediate);
        invert_stamp_ = looks.inverts.stamp();
    }
}

void connect_bogey_t::ease(double seconds) {
    const double share = ease_share(seconds);
    ease_yaw_toward(current_.yaw, target_.yaw, share);
    ease_toward(current_.pitch, target_.pitch, share);
    ease_toward(current_.distance, target_.distance, share);
}

void connect_bogey_t::advance(const inputter::state_t& state) {
    const std::shared_ptr<actor_t> a = carrier.lock();
    const std::shared_ptr<actor_t> b = carried.lock();
    if (!a || !b) {
        return;
    }
    // Live entries in first_pauses hold back the copying of pose and transform; those in
    // second_pauses hold back only the looks.
    prune_back(first_pauses);
    prune_back(second_pauses);

    bool moved = false;
    if (first_pauses.empty()) {
        copy_pose(*a, *b);
        if (copy_transform(*a, *b, moved)) {
            target_ = beside_offset(false, a->body_implementation().yaw);
        }
    }
    if (placing_ != first_pauses.empty()) {
        placing_ = first_pauses.empty();
        // copy_transform has just refreshed carrier_position_, so the offset is taken from the
        // carrier's present place: carrier at x = 10 and carried at x = 14 give 4 to ease from.
        if (placing_) {
            // Back from a pause: ease from wherever the carried actor stands now.
            current_vector_ = *b->position() - carrier_position_;
            current_ = vector_to_polar(current_vector_);
        }
    }
    // Only the offset eases; the carrier's own movement is followed in full. While state.runs is
    // false the offset holds still, yet the moved branch still keeps the pair together.
    if (state.runs && state.step > 0 && !same(current_, target_)) {
        ease(state.step);
        current_vector_ = polar_to_vector(current_);
        b->set_position(carrier_position_ + current_vector_);
    } else if (moved) {
        b->set_position(carrier_position_ + current_vector_);
    }
    if (second_pauses.empty()) {
        copy_looks(*a, *b, true);
    }
}

} // namespace velmora::Interface
