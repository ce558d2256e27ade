/*
 * Moves a clinger's body through a hug as a small state machine driven by two callbacks. prepare()
 * places the body and moves the state on when a leap's time is up; advance() counts that time and,
 * once the state is finished, puts the body back on the clinger's own place and retires the node.
 * hug() builds the node and enters it into the scene's lists, while a static table keeps a weak
 * reference for each clinger. Actors reach all this through the hooks that connect_hugs() fills.
 */
#include "interface/actor/hug.h"

#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "data/config.h"
#include "foundation/util/numeric.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <cmath>
#include <map>
#include <numbers>

namespace velmora::Interface {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
/// Of the motion table: the clinger's pose while it clings.
constexpr std::int32_t hug_motion_state = 5;
constexpr std::int32_t hug_off_priority = 5;
// In radians, slightly more than a right angle (about 1.571), so a clinger standing exactly beside
// its host still counts as in front.
constexpr float wide_angle = 1.7453293f;

/// The live hug of each clinging actor.
std::map<const actor_t*, std::weak_ptr<hug_t>>& hugs() {
    static std::map<const actor_t*, std::weak_ptr<hug_t>> list;
    return list;
}

float leap_seconds(std::int32_t cell) {
    return config_float_or(cell, default_leap_seconds);
}

} // namespace

// An immediate hug starts its timer at 10 seconds, past the default leap of 0.3, so the first
// place() goes straight to attached. Without a body there is no pose and no anchor, but the states
// still run.
hug_t::hug_t(actor_t& host, actor_t& clinger, bool immediate)
    : advancer::node_t(0), host_(&host), host_ref_(host.weak_from_this()), clinger_ref_(clinger.weak_from_this()),
      body_ref_(clinger.body()), timer_(immediate ? 10.0 : 0.0), host_position_(*host.position()),
      host_offset_(host.size_offset()) {
    if (!clinger.body()) {
        return;
    }
    puppet::implement_t& body = clinger.body_implementation();
    const auto& motion_of = actor_hooks().motion_of;
    const std::optional<motion_entry_t> row = motion_of ? motion_of(hug_motion_state) : std::nullopt;
    if (row && !row->name.empty()) {
        pose_ = body.push_pose_request(row->name, hug_motion_state, true, false, row->priority, row->keep);
    }
    start_ = {body.position.x, 0, body.position.z};
    host.motion_end_callbacks.clear();
    anchor_ = std::make_shared<math::vec3_t>(*clinger.draw_position());
}

hug_t::~hug_t() = default;

std::optional<math::vec3_t> hug_t::anchor() const {
    return anchor_ ? std::optional(*anchor_) : std::nullopt;
}

float hug_t::arc(float t) {
    const float u = t + 1;
    // Multiplies out to 12t(1 - t): t = 0.25 gives 2.25 and t = 0.5 gives 3.
    return (u * 12 - u * 4 * u - 8) * 3;
}

void hug_t::prepare(const render::render_param_t& /*param*/) {
    place();
}

void hug_t::place() {
    const std::shared_ptr<actor_t> clinger = clinger_ref_.lock();
    if (!clinger || state_ == finished) {
        return;
    }
    const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock();
    if (state_ == leaping_back) {
        const float duration = leap_seconds(hug_back_cell);
        float t = 1;
        // Testing the time before dividing means a duration of 0 ends the leap at once instead of
        // dividing by zero. With t left at 1 the arc adds nothing and the body lands exactly on
        // the draw position.
        if (timer_ >= duration) {
            state_ = finished;
        } else {
            t = static_cast<float>(timer_ / duration);
        }
        math::vec3_t at = start_ + (*clinger->draw_position() - start_) * t;
        at.y += arc(t);
        if (body) {
            body->implementation().position = at;
        }
        if (anchor_) {
            *anchor_ = at;
        }
        if (state_ == finished) {
            anchor_.reset();
        }
        return;
    }
    // When the host is gone, the last position and offset read from it stay in use, so the body
    // does not jump.
    if (const std::shared_ptr<actor_t> host = host_ref_.lock()) {
        host_position_ = *host->position();
        host_offset_ = host->size_offset();
    }
    const math::vec3_t from = *clinger->position();
    const float theta = std::atan2(from.z - host_position_.z, from.x - host_position_.x);
    // Turns the direction from host to clinger into an angle from the z axis, between -pi and pi.
    // A clinger straight along +z has theta = pi/2 and a = 0; one along +x has theta = 0 and a =
    // pi/2.
    const float a = wrap_period(2 * pi, pi / 2 - theta + pi) - pi;
    const float r = std::abs(host_offset_.x) + 2.0f;
    const float s = std::abs(a) < wide_angle ? 1.0f : -1.0f;
    // The height grows with the turn: 0.05 at a = 0, 1.025 at pi/2 and 2 at pi. The depth shift is
    // 0.75 either way, its sign changing at wide_angle.
    const math::vec3_t target = host_position_ + host_offset_ + polar_to_vector({a, 0, r}) +
                                math::vec3_t{0, 0.05f + 1.95f * std::abs(a) / pi, s * 5.0f * 0.15f};
    math::vec3_t at = target;
    if (state_ == leaping_on) {
        const float duration = leap_seconds(hug_on_cell);
        float t = 1;
        if (timer_ >= duration) {
            state_ = attached;
        } else {
            t = static_cast<float>(timer_ / duration);
        }
        at = start_ + (target - start_) * t;
        at.y += arc(t);
    }
    if (body) {
        puppet::implement_t& shown = body->implementation();
        shown.set_elevation(0, 0);
        shown.position = at;
        shown.yaw = a + pi;
    }
    if (anchor_) {
        *anchor_ = at;
    }
}

void hug_t::advance(const inputter::state_t& state) {
    if (state.runs) {
        timer_ += state.step;
    }
    // place() only marks the hug finished; the body's yaw, tilt and elevation are restored here,
    // on the next step.
    if (state_ != finished) {
        return;
    }
    if (const std::shared_ptr<actor_t> clinger = clinger_ref_.lock()) {
        if (const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock()) {
            puppet::implement_t& shown = body->implementation();
            shown.position = *clinger->draw_position();
            shown.yaw = clinger->start_yaw();
            shown.tilt_pivot = 0.01f;
            shown.set_elevation(clinger->record()->default_elevation, 1.0f);
        }
    }
    body_ref_.reset();
    pose_.reset();
    clinger_ref_.reset();
    suicide();
}

void hug_t::end(bool immediate) {
    if (immediate) {
        // Dropping the body and the clinger here keeps a later advance() from moving the body back
        // to the clinger's place.
        anchor_.reset();
        body_ref_.reset();
        pose_.reset();
        state_ = finished;
        clinger_ref_.reset();
        suicide();
        return;
    }
    if (state_ != leaping_on && state_ != attached) {
        return;
    }
    const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock();
    if (body) {
        static_cast<void>(body->implementation().play("HUG_OFF", hug_off_priority, false, false, 0));
        start_ = body->implementation().position;
    }
    state_ = leaping_back;
    // Both leaps share this timer, so it must restart, or the leap back would begin partly or
    // wholly spent.
    timer_ = 0;
    pose_.reset();
}

std::shared_ptr<hug_t> clinging_hug(const actor_t& clinger) {
    auto& list = hugs();
    const auto found = list.find(&clinger);
    if (found == list.end()) {
        return nullptr;
    }
    std::shared_ptr<hug_t> live = found->second.lock();
    // A finished hug counts as none even while something still owns the node, and its entry is
    // removed on the way.
    if (!live || !live->alive()) {
        list.erase(found);
        return nullptr;
    }
    return live;
}

void hug(actor_t& clinger, actor_t& host, bool immediate) {
    if (const std::shared_ptr<hug_t> live = clinging_hug(clinger)) {
        if (live->host() == &host) {
            return;
        }
        live->end(true);
    }
    implement_t* stage = clinger.facade();
    auto made = std::make_shared<hug_t>(host, clinger, immediate);
    stage->layer().world.renders().insert(made);
    stage->core().advancers().insert(made);
    stage->core().suiciders().adopt(made);
    hugs()[&clinger] = made;
}

void connect_hugs() {
    actor_hooks_t& hooks = actor_hooks();
    hooks.begin_hug = [](actor_t& clinger, actor_t& host, bool now) { hug(clinger, host, now); };
    hooks.release_hug = [](actor_t& clinger) {
        if (const std::shared_ptr<hug_t> live = clinging_hug(clinger)) {
            live->end(false);
        }
    };
    // A clinger that leaves the stage takes its hug with it: nothing would ever end it.
    hooks.end_hug = [](actor_t& clinger) {
        if (const std::shared_ptr<hug_t> live = clinging_hug(clinger)) {
            live->end(true);
        }
        hugs().erase(&clinger);
    };
    hooks.is_clinging = [](const actor_t& actor) { return clinging_hug(actor) != nullptr; };
}

} // namespace velmora::Interface
