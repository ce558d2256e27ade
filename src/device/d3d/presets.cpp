/*
 * Turns an eye position and a target into orbit angles and back, and builds the default camera,
 * view, projection and viewport from the current device and settings.
 */
#include "device/d3d/presets.h"

#include "device/d3d/app.h"
#include "foundation/util/orbit.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>

namespace velmora::graphic {

// The clamp stops rounding from pushing the ratio past 1, where asin gives NaN. An eye at (0, 100,
// -100) looking at the origin gets yaw 0, pitch pi / 4 and distance 141.4. With no distance there
// is nothing to divide by, so pitch is fixed at pi / 2.
raw_camera_t raw_camera_t::from_eye(math::vec3_t eye, math::vec3_t look_at) {
    const math::vec3_t ahead = look_at - eye;
    const float distance = math::length(ahead);
    const float pitch = distance != 0 ? std::asin(std::clamp(-ahead.y / distance, -1.0f, 1.0f)) : math::pi / 2;
    return {look_at, std::atan2(ahead.x, ahead.z), pitch, distance};
}

math::vec3_t raw_camera_t::eye() const {
    return look_at + transform_by_rotate_translate(yaw, pitch, -distance);
}

math::matrix_t raw_camera_t::view_matrix() const {
    return math::matrix_t::look_at(eye(), look_at, {0, 1, 0});
}

raw_camera_t default_camera() {
    return raw_camera_t::from_eye({0, 100, -100}, {});
}

math::matrix_t default_view() {
    return default_camera().view_matrix();
}

math::matrix_t default_projection() {
    return projection_matrix({});
}

math::viewport_t default_viewport() {
    const math::extent_t size = D3D_HasDevice() ? D3D_Device().back_buffer().size() : settings::screen().size;
    return {0, 0, size.width, size.height};
}

} // namespace velmora::graphic
