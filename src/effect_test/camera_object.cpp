/*
 * Trades an orbit camera's values with the field camera of the settings it was built on.
 * StoreView, RestoreView and ResetFromField leave the field camera alone; it is Update that passes
 * it the lags and a goal to approach. RestoreView needs an earlier StoreView.
 */
#include "effect_test/camera_object.h"

#include "field/map/field_view.h"
#include "platform/math/matrix.h"

#include <cmath>

namespace brannet {

namespace {

constexpr double reference_step = 1.0 / 60;

} // namespace

void CCameraObj::StoreView() {
    stored_camera_ = field_.camera;
    stored_lags_ = field_.camera_speed;
}

// Brings back what the field camera held at StoreView, not what this object held.
void CCameraObj::RestoreView() {
    SetTarget(stored_camera_.position);
    SetRotation(stored_camera_.azimuth, stored_camera_.elevation, 0);
    SetDistance(stored_camera_.distance);
    SetLags({stored_lags_.position.x, stored_lags_.azimuth, stored_lags_.elevation, stored_lags_.distance});
}

void CCameraObj::ResetFromField() {
    const field_camera_t& camera = field_.camera;
    const field_camera_t& lags = field_.camera_speed;
    SetTarget(camera.position);
    SetRotation(camera.azimuth, camera.elevation, 0);
    SetDistance(camera.distance);
    SetLags({lags.position.x, lags.azimuth, lags.elevation, lags.distance});
}

void CCameraObj::SetEye(math::vec3_t eye) {
    const math::vec3_t d = GetTarget() - eye;
    const float distance = length(d);
    SetDistance(distance);
    // On the target itself there is no direction to take: the angles stay as they were.
    if (!(distance > 0)) {
        return;
    }
    // Target at the origin and eye at (0, 10, -10) give azimuth 0 and elevation 0.785: positive
    // looks down.
    SetRotation(std::atan2(d.x, d.z), std::asin(-d.y / distance), 0);
}

// The reverse of SetEye: steps back along z by the distance, tilts, turns, then moves to the
// target.
math::vec3_t CCameraObj::GetEye() const {
    const math::matrix_t to_eye = math::matrix_t::translation({0, 0, -GetDistance()}) *
                                  math::matrix_t::rotation_x(rotation_.x) * math::matrix_t::rotation_y(rotation_.y) *
                                  math::matrix_t::translation(GetTarget());
    return math::transform_coord(math::vec3_t{}, to_eye);
}

void CCameraObj::Update(double seconds) {
    if (!(flags & updates)) {
        return;
    }
    const math::vec4_t lags = GetLags();
    // One position lag serves all three axes.
    field_.camera_speed = {{lags.x, lags.x, lags.x}, lags.y, lags.z, lags.w};
    // The offset shifts only the goal; GetTarget stays without it.
    const field_camera_t goal{GetTarget() + target_offset_, rotation_.y, rotation_.x, GetDistance()};
    ApproachCamera(field_, goal, seconds, reference_step);
}

std::shared_ptr<CCameraObj> CreateCameraObject(SFieldExtend& field) {
    auto camera = std::make_shared<CCameraObj>(field);
    object_list().push_back(camera);
    return camera;
}

} // namespace brannet
