// The stage camera that follows one actor: it eases toward the actor while it is far, closes faster as it comes
// near, and leads a travelling actor by a little.

#include "core/world/has_3d.h"
#include "device/d3d/app.h"
#include "interface/actor/actor.h"
#include "interface/actor/motion_math.h"
#include "interface/implement.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

// Distances below this count as being there, both for the follow state and for the last stretch of
// the approach.
constexpr float arrived = 0.001f;
constexpr float near_distance = 5.0f;
// The floor of the lag factor. As the factor is a square root, the floor takes over below a
// distance of 5 * 0.25 * 0.25 = 0.3125.
constexpr float least_lag_share = 0.25f;

float distance(math::vec3_t a, math::vec3_t b) {
    const math::vec3_t d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

/// Drops the expired entries at the back; true when a live one is left.
bool any_hold(std::vector<std::weak_ptr<const void>>& holds) {
    // Expired entries beneath a live one stay until that one expires too. This does not affect the
    // answer, since one live entry is enough.
    while (!holds.empty() && holds.back().expired()) {
        holds.pop_back();
    }
    return !holds.empty();
}

core::scene3d_t& scene_of(implement_t& stage) {
    return stage.layer().world.scene();
}

math::vec3_t camera_point(implement_t& stage) {
    return scene_of(stage).active.camera.position;
}

// The target goes into the camera preset and the lags into the active camera's speed, after the
// camera is detached. Zero lags are used where the camera is to stay right on the target.
void aim(implement_t& stage, math::vec3_t target, math::vec3_t lags) {
    core::has_3d_t& world = stage.layer().world;
    world.detach_camera();
    world.scene().camera_preset->position = target;
    world.scene().active.camera_speed.position = lags;
}

} // namespace

// The state is 1 when the camera is already at the position and -1 when it still has to travel
// there; 0 stands for not yet measured.
void implement_t::decide_follow(math::vec3_t position) {
    follow_state_ = distance(position, camera_point(*this)) < arrived ? 1 : -1;
}

void implement_t::track_actor(gameid::UNIT_ID unit) {
    const std::shared_ptr<actor_t> actor = find_actor(unit);
    if (!actor) {
        tracked_.reset();
        return;
    }
    if (tracked_.lock() == actor) {
        // Repeated calls for the same actor keep its lead and last position. An approach is
        // measured again, so it turns into state 1 once the camera has come close enough.
        if (follow_state_ != 1) {
            decide_follow(*actor->draw_position());
        }
        return;
    }
    tracked_ = actor;
    last_seen_ = *actor->draw_position();
    look_ahead_offset_ = {0, 0, 0};
    look_ahead_on_ = false;
    follow_state_ = 0;
    decide_follow(last_seen_);
}

bool implement_t::is_tracking() {
    return !tracked_.expired() && !any_hold(camera_holds_);
}

void implement_t::follow_tracked() {
    const std::shared_ptr<actor_t> actor = tracked_.lock();
    if (!actor) {
        return;
    }
    if (any_hold(camera_holds_)) {
        // Forgetting the state makes the next call without a hold measure the distance afresh, as
        // the camera may be elsewhere by then.
        follow_state_ = 0;
        return;
    }
    const math::vec3_t c = camera_point(*this);
    const math::vec3_t p = *actor->draw_position();
    if (follow_state_ == 0) {
        decide_follow(p);
    }
    math::vec3_t t = p;
    // Without moving tokens the lead is dropped, and the target is the actor's own position.
    if (!actor->prune_moving_tokens()) {
        if (look_ahead_on_) {
            look_ahead_offset_ = {0, 0, 0};
            look_ahead_on_ = false;
            last_seen_ = p;
        }
    } else if (p == last_seen_) {
        // The actor is still travelling but stands where it was last seen, so the lead is kept;
        // dropping it would pull the target back for that call.
        if (look_ahead_on_) {
            t = p + look_ahead_offset_;
        }
    } else {
        // A step straight up or down has no heading: the lead it had stays.
        const float heading = yaw_of_vector(p - last_seen_);
        last_seen_ = p;
        if (!std::isnan(heading)) {
            look_ahead_offset_ = polar_to_vector({heading, 0, look_ahead});
            look_ahead_on_ = true;
        }
        if (look_ahead_on_) {
            t = p + look_ahead_offset_;
        }
    }
    // In state 1 the target is the actor itself without lag, and the lead worked out above is not
    // applied. It is kept up to date all the same.
    if (follow_state_ == 1) {
        aim(*this, p, {0, 0, 0});
        return;
    }
    if (t == c) {
        return;
    }
    const float d = distance(t, c);
    if (d < arrived) {
        aim(*this, t, {0, 0, 0});
    } else if (d < near_distance) {
        // The lags shrink with the root of the distance: at 1.25 the factor is sqrt(0.25) = 0.5,
        // and at 0.2 the root is 0.2, so the floor of 0.25 applies.
        const float f = std::max(std::sqrt(d / near_distance), least_lag_share);
        aim(*this, t, follow_lags * f);
    } else {
        aim(*this, t, default_lags);
    }
}

void implement_t::aim_camera() {
    if (is_tracking()) {
        // A camera hold makes is_tracking false, so the anchor is aimed at then even while an
        // actor is tracked.
        follow_tracked();
    } else if (const std::shared_ptr<actor_t> anchor = anchor_.lock()) {
        aim(*this, *anchor->draw_position(), {0, 0, 0});
    }
}

void implement_t::set_anchor(gameid::UNIT_ID unit) {
    anchor_ = find_actor(unit);
}

bool implement_t::anchor_settled() {
    return !anchor_.expired() && !any_hold(camera_holds_) && !any_hold(progress_holds_);
}

void implement_t::hold_progress(const std::weak_ptr<const void>& token) {
    // Called for its pruning alone, so that expired tokens at the back do not pile up under the
    // new one.
    static_cast<void>(any_hold(progress_holds_));
    progress_holds_.push_back(token);
}

math::vec2_t implement_t::anchor_screen_offset() const {
    const std::shared_ptr<actor_t> anchor = anchor_.lock();
    if (!anchor) {
        return {0, 0};
    }
    const math::vec3_t camera = layer_->world.scene().active.camera.position;
    const math::vec3_t at = *anchor->draw_position();
    // Equal points have no offset, so the projection is skipped.
    if (at == camera) {
        return {0, 0};
    }
    const math::matrix_t& to_screen = D3D_App().view_data.world_to_screen;
    const math::vec4_t from = math::transform(camera, to_screen);
    const math::vec4_t to = math::transform(at, to_screen);
    // Each point is divided by its own w before the subtraction, because the two may lie at
    // different depths. With to = 900 / 2 and from = 800 / 2 the offset is 450 - 400 = 50.
    return {to.x / to.w - from.x / from.w, to.y / to.w - from.y / from.w};
}

} // namespace velmora::Interface
