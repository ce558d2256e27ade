#pragma once

#include "platform/math/vector.h"

namespace math {

/// A rotation; by default none. Angles are radians, clockwise when looking along the axis toward the origin.
struct quat_t {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    /// The axis need not have length 1.
    [[nodiscard]] static quat_t rotation_axis(vec3_t axis, float angle);
    /// Roll about z, then pitch about x, then yaw about y.
    [[nodiscard]] static quat_t rotation_yaw_pitch_roll(float yaw, float pitch, float roll);

    friend constexpr bool operator==(quat_t, quat_t) = default;
};

/// The rotation `first` followed by `second`: the same order as a product of matrices.
[[nodiscard]] quat_t operator*(quat_t first, quat_t second);

/// The opposite of a rotation of length 1.
[[nodiscard]] constexpr quat_t conjugate(quat_t q) {
    return {-q.x, -q.y, -q.z, q.w};
}

[[nodiscard]] constexpr float dot(quat_t a, quat_t b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Scaled to length 1. A quaternion of length 0 gives no rotation.
[[nodiscard]] quat_t normalize(quat_t q);

/// Turns from one rotation to the other at an even pace, the shorter way round.
[[nodiscard]] quat_t slerp(quat_t from, quat_t to, float t);

} // namespace math
