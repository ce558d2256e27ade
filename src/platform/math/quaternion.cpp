/*
 * Quaternion operations done by GLM, with operands converted on the way in and out.
 */
#include "platform/math/quaternion.h"

#include "platform/math/glm_bridge.h"

namespace math {

quat_t quat_t::rotation_axis(vec3_t axis, float angle) {
    // angleAxis expects an axis of length 1. A zero axis leaves x, y and z at 0, which turns
    // nothing.
    return from_glm(glm::angleAxis(angle, to_glm(normalize(axis))));
}

quat_t quat_t::rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
    return rotation_axis({0, 0, 1}, roll) * rotation_axis({1, 0, 0}, pitch) * rotation_axis({0, 1, 0}, yaw);
}

quat_t operator*(quat_t first, quat_t second) {
    // GLM applies the right-hand factor first, so the operands are swapped.
    return from_glm(to_glm(second) * to_glm(first));
}

quat_t normalize(quat_t q) {
    return from_glm(glm::normalize(to_glm(q)));
}

quat_t slerp(quat_t from, quat_t to, float t) {
    return from_glm(glm::slerp(to_glm(from), to_glm(to), t));
}

} // namespace math
