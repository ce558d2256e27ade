/*
 * Lets one actor's body cling to another and keeps track of who clings. A hug_t enters itself into
 * the scene's render, advancer and suicider lists while it is being constructed; from then on
 * prepare() places the body and changes the state, and advance() counts time and cleans up after
 * the finished state. A static table finds a clinger's hug by address without owning it, and the
 * free functions and actor hooks all go through that table. The leap times are read once and
 * shared by all hugs.
 */
#include "interface/actor/hugs.h"

#include "core/scene/core.h"
#include "foundation/util/numeric.h"
#include "interface/actor/actor.h"
#include "interface/actor/motion_table.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace velmora::Interface {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t leap_on_cell = 233;
constexpr std::int32_t leap_back_cell = 234;
constexpr double default_leap_seconds = 0.3;
/// Beyond this turn from the host's front the clinger sits behind it rather than before it.
constexpr float front_limit = 1.7453293f;
/// How far beside the host's edge the clinger sits.
constexpr float side_gap = 2.0f;
constexpr float depth_nudge = 5.0f * 0.15f;
constexpr float restored_tilt_pivot = 0.01f;

/// The live hug of each clinger. An actor's entry goes with the actor, so an address is never looked up after it.
std::map<const actor_t*, std::weak_ptr<hug_t>>& hugs() {
    static std::map<const actor_t*, std::weak_ptr<hug_t>> table;
    return table;
}

float leap_arc(float t) {
    // Equals 12t(1 - t): 0 at both ends, 2.25 at t = 0.25 and 3 at t = 0.5.
    return ((t + 1) * 12 - (t + 1) * 4 * (t + 1) - 8) * 3;
}

float leap_fraction(double timer, double duration, bool& done) {
    // The comparison comes first, so a duration of 0 is done at once and never divides.
    done = timer >= duration;
    return done ? 1.0f : static_cast<float>(timer / duration);
}

/// The two leaps' seconds as the run first read them: onto the host, then back.
std::optional<double> (&leap_seconds_read())[2] {
    static std::optional<double> cached[2];
    return cached;
}

} // namespace

double hug_leap_seconds(const implement_t* stage, bool back) {
    std::optional<double>& cell = leap_seconds_read()[back ? 1 : 0];
    if (cell) {
        return *cell;
    }
    // This default is not stored, so a later call with a stage and its hook can still read the
    // real value. A cell that is missing from the config does store the default, until
    // forget_hug_leap_seconds() is called.
    if (!stage || !stage->hooks.config_float) {
        return default_leap_seconds;
    }
    const std::optional<float> value = stage->hooks.config_float(back ? leap_back_cell : leap_on_cell);
    cell = value ? static_cast<double>(*value) : default_leap_seconds;
    return *cell;
}

void forget_hug_leap_seconds() {
    for (std::optional<double>& cell : leap_seconds_read()) {
        cell.reset();
    }
}

// The timer of an immediate hug starts at 10 seconds, so any leap no longer than that is over at
// the first prepare(). Without a body the hug has no pose and no anchor but still enters the
// scene.
hug_t::hug_t(actor_t& host, actor_t& clinger, bool immediate)
    : clinger_(&clinger), host_ref_(host.weak_from_this()), clinger_ref_(clinger.weak_from_this()),
      body_ref_(clinger.body()), timer_(immediate ? 10.0 : 0.0), host_position_(*host.position()),
      host_offset_(host.size_offset()) {
    if (const body_ptr& body = clinger.body()) {
        puppet::implement_t& implementation = body->implementation();
        const motion_entry_t& row = motion_of(motion_kind::hug);
        pose_ = implementation.push_pose_request(row.name, motion_kind::hug, true, false, row.priority, row.keep);
        start_ = implementation.position;
        start_.y = 0;
        host.motion_end_callbacks.clear();
        anchor_ = std::make_shared<math::vec3_t>(*clinger.draw_position());
    }
    implement_t* stage = clinger.facade();
    // Needs an object made by pre_shared::make, as in hug(): with the standard
    // enable_shared_from_this, no shared pointer to the object could be had inside its
    // constructor.
    const std::shared_ptr<hug_t> self = shared_from_this();
    stage->layer().world.renders().insert(self);
    stage->core().advancers().insert(self);
    stage->core().suiciders().adopt(self);
}

hug_t::~hug_t() {
    auto& table = hugs();
    // The entry may already belong to a newer hug of the same clinger, which has not expired and
    // must stay. The clinger's pointer serves only as a key here, so it may outlive the actor.
    if (const auto entry = table.find(clinger_); entry != table.end() && entry->second.expired()) {
        table.erase(entry);
    }
}

bool hug_t::hosted_by(const actor_t& host) const {
    const std::shared_ptr<actor_t> live = host_ref_.lock();
    // Comparing through the weak reference means a host that has gone never matches a new actor at
    // the same address.
    return live && live.get() == &host;
}

math::vec3_t hug_t::target(const actor_t& clinger, float& facing) {
    // Refreshes the remembered host place as a side effect; once the host is gone, the last one
    // read keeps the body where it was.
    if (const std::shared_ptr<actor_t> host = host_ref_.lock()) {
        host_position_ = *host->position();
        host_offset_ = host->size_offset();
    }
    const math::vec3_t& at = *clinger.position();
    const float theta = std::atan2(at.z - host_position_.z, at.x - host_position_.x);
    // The angle is measured from the z axis and runs from -pi to pi: a clinger along +z of the
    // host gets 0, one along +x gets pi/2. It uses the clinger's floor place, not its body, so the
    // leap itself does not turn the target.
    const float a = wrap_period(2 * pi, pi / 2 - theta + pi) - pi;
    const float r = std::abs(host_offset_.x) + side_gap;
    const math::vec3_t beside = polar_to_vector({a, 0, r});
    const float side = std::abs(a) < front_limit ? 1.0f : -1.0f;
    facing = a + pi;
    // The lift is 0.05 at a = 0, 1.025 at pi/2 and 2 at pi, and depth_nudge moves the body 0.75
    // along z, forward or back by side.
    return host_position_ + host_offset_ + beside +
           math::vec3_t{0, 0.05f + 1.95f * std::abs(a) / pi, side * depth_nudge};
}

void hug_t::prepare(const render::render_param_t& /*param*/) {
    const std::shared_ptr<actor_t> clinger = clinger_ref_.lock();
    if (!clinger || state_ == finished) {
        return;
    }
    const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock();
    math::vec3_t position;
    if (state_ == leaping_back) {
        bool done = false;
        const float t = leap_fraction(timer_, hug_leap_seconds(clinger->facade(), true), done);
        position = start_ + (*clinger->draw_position() - start_) * t;
        position.y += leap_arc(t);
        if (done) {
            // The body is still placed in this last frame, with t = 1 and so no arc. Dropping the
            // anchor here also skips the write at the end of the method.
            state_ = finished;
            anchor_.reset();
        }
        if (body) {
            body->implementation().position = position;
            body->implementation().refresh();
        }
    } else {
        float facing = 0;
        const math::vec3_t aim = target(*clinger, facing);
        position = aim;
        if (state_ == leaping_on) {
            bool done = false;
            const float t = leap_fraction(timer_, hug_leap_seconds(clinger->facade(), false), done);
            if (done) {
                state_ = attached;
            }
            // The aim is computed anew each frame, so the leap still lands on a host that moves
            // meanwhile.
            position = start_ + (aim - start_) * t;
            position.y += leap_arc(t);
        }
        if (body) {
            puppet::implement_t& implementation = body->implementation();
            implementation.set_elevation(0, 0);
            implementation.position = position;
            implementation.yaw = facing;
            implementation.refresh();
        }
    }
    if (anchor_) {
        *anchor_ = position;
    }
}

void hug_t::advance(const inputter::state_t& state) {
    // Only running frames count, so a leap stands still while the scene does.
    if (state.runs) {
        timer_ += state.step;
    }
    const std::shared_ptr<actor_t> clinger = clinger_ref_.lock();
    // A clinger that has gone takes its hug with it: nothing would ever finish the leap back.
    if (!clinger) {
        release_all();
        suicide();
        return;
    }
    if (state_ != finished) {
        return;
    }
    if (const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock()) {
        puppet::implement_t& implementation = body->implementation();
        implementation.position = *clinger->draw_position();
        implementation.yaw = clinger->start_yaw();
        implementation.tilt_pivot = restored_tilt_pivot;
        implementation.set_elevation(clinger->record()->default_elevation, 1.0f);
    }
    release_all();
    suicide();
}

void hug_t::release_all() {
    anchor_.reset();
    pose_.reset();
    body_ref_.reset();
    clinger_ref_.reset();
}

void hug_t::end(bool immediate) {
    if (immediate) {
        // An immediate end works in every state, even during the leap back. With the body
        // reference gone, a later advance() cannot put the body back.
        anchor_.reset();
        body_ref_.reset();
        pose_.reset();
        state_ = finished;
        suicide();
        return;
    }
    if (state_ != leaping_on && state_ != attached) {
        return;
    }
    const std::shared_ptr<puppet::puppet_t> body = body_ref_.lock();
    if (body) {
        body->implementation().play("HUG_OFF", motion_of(motion_kind::hug).priority, false, false, 0);
        // Unlike the first leap, which starts at height 0, this one starts from the body's full
        // position, so it does not drop before leaping.
        start_ = body->implementation().position;
    }
    state_ = leaping_back;
    timer_ = 0;
    pose_.reset();
}

std::shared_ptr<hug_t> hug_of(const actor_t& clinger) {
    auto& table = hugs();
    const auto entry = table.find(&clinger);
    // Only the node's life counts, not its state: a hug that is leaping back is still returned.
    // is_clinging() adds the test for finished.
    return entry == table.end() ? nullptr : entry->second.lock();
}

void hug(actor_t& clinger, actor_t& host, bool immediate) {
    if (const std::shared_ptr<hug_t> live = hug_of(clinger)) {
        if (live->hosted_by(host)) {
            return;
        }
        live->end(true);
    }
    hugs()[&clinger] = pre_shared::make<hug_t>(host, clinger, immediate);
}

void hug_now(actor_t& clinger, actor_t& host) {
    // Ending first removes the table entry, so hug() starts afresh even on the same host, where it
    // would otherwise return early.
    end_hug(clinger, true);
    hug(clinger, host, true);
}

void end_hug(actor_t& clinger, bool immediate) {
    if (const std::shared_ptr<hug_t> live = hug_of(clinger)) {
        live->end(immediate);
    }
    // An ended node may live on in the scene's lists, so its entry goes now. After a normal end it
    // stays, because the clinger still counts as clinging during the leap back.
    if (immediate) {
        hugs().erase(&clinger);
    }
}

bool is_clinging(const actor_t& actor) {
    const std::shared_ptr<hug_t> live = hug_of(actor);
    return live && live->state() != hug_t::finished;
}

std::shared_ptr<const math::vec3_t> clinging_position(const actor_t& actor) {
    const std::shared_ptr<hug_t> live = hug_of(actor);
    // The caller shares the point itself, which prepare() keeps updating, rather than a copy of
    // its value.
    return live ? live->anchor() : nullptr;
}

void connect_hugs() {
    actor_hooks().begin_hug = [](actor_t& clinger, actor_t& host, bool now) {
        if (now) {
            hug_now(clinger, host);
        } else {
            hug(clinger, host, false);
        }
    };
    actor_hooks().release_hug = [](actor_t& clinger) { end_hug(clinger, false); };
    actor_hooks().is_clinging = [](const actor_t& actor) { return is_clinging(actor); };
    actor_hooks().end_hug = [](actor_t& actor) {
        end_hug(actor, false);
        // The actor goes now: its address must not find the hug again.
        hugs().erase(&actor);
    };
}

void connect_actor_poses() {
    connect_motion_table();
    connect_hugs();
}

} // namespace velmora::Interface
