#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

#include <optional>

namespace math {

/// A transform of row vectors; by default the identity. `a * b` applies a first, and row 3 holds the translation.
/// Space is left-handed, angles are radians, and projections give depths from 0 (near) to 1 (far).
struct matrix_t {
    /// m[row][column]
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    [[nodiscard]] static constexpr matrix_t translation(vec3_t by) {
        return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {by.x, by.y, by.z, 1}}};
    }
    [[nodiscard]] static constexpr matrix_t scaling(vec3_t by) {
        return {{{by.x, 0, 0, 0}, {0, by.y, 0, 0}, {0, 0, by.z, 0}, {0, 0, 0, 1}}};
    }

    /// Turns y toward z.
    [[nodiscard]] static matrix_t rotation_x(float angle);
    /// Turns z toward x.
    [[nodiscard]] static matrix_t rotation_y(float angle);
    /// Turns x toward y.
    [[nodiscard]] static matrix_t rotation_z(float angle);
    /// The axis need not have length 1.
    [[nodiscard]] static matrix_t rotation_axis(vec3_t axis, float angle);
    /// Roll about z, then pitch about x, then yaw about y.
    [[nodiscard]] static matrix_t rotation_yaw_pitch_roll(float yaw, float pitch, float roll);
    [[nodiscard]] static matrix_t rotation(quat_t q);
    /// Scaling, then rotation, then translation.
    [[nodiscard]] static matrix_t transformation(vec3_t scale, quat_t rotation, vec3_t translation);

    /// The view of a camera. An eye on the point it looks at, or in line with `up`, gives zero axes, never NaN.
    [[nodiscard]] static matrix_t look_at(vec3_t eye, vec3_t at, vec3_t up);
    /// fov_y is the whole vertical angle, aspect is width over height.
    [[nodiscard]] static matrix_t perspective_fov(float fov_y, float aspect, float near_z, float far_z);
    [[nodiscard]] static matrix_t ortho_off_center(float left, float right, float bottom, float top, float near_z,
                                                   float far_z);

    /// The first three numbers of a row: where the x, y or z axis goes, or (row 3) the origin.
    [[nodiscard]] constexpr vec3_t row(int index) const { return {m[index][0], m[index][1], m[index][2]}; }
    constexpr void set_row(int index, vec3_t v) {
        m[index][0] = v.x;
        m[index][1] = v.y;
        m[index][2] = v.z;
    }

    /// The sixteen numbers, row by row.
    [[nodiscard]] const float* data() const { return &m[0][0]; }

    friend constexpr bool operator==(const matrix_t&, const matrix_t&) = default;
};

[[nodiscard]] matrix_t operator*(const matrix_t& first, const matrix_t& second);

inline matrix_t& operator*=(matrix_t& first, const matrix_t& second) {
    return first = first * second;
}

[[nodiscard]] matrix_t transpose(const matrix_t& m);
[[nodiscard]] float determinant(const matrix_t& m);
/// Nothing for a matrix that flattens space.
[[nodiscard]] std::optional<matrix_t> inverse(const matrix_t& m);

/// The arguments of matrix_t::transformation().
struct decomposition_t {
    vec3_t scale{1, 1, 1};
    quat_t rotation;
    vec3_t translation;
};

/// Splits an affine matrix. A mirrored one gets a negative x scale. Nothing when an axis has no length.
[[nodiscard]] std::optional<decomposition_t> decompose(const matrix_t& m);

[[nodiscard]] constexpr vec4_t transform(vec4_t v, const matrix_t& by) {
    const auto& m = by.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
            v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3]};
}

/// Transforms a point, without dividing by w.
[[nodiscard]] constexpr vec4_t transform(vec3_t point, const matrix_t& by) {
    return transform(vec4_t{point.x, point.y, point.z, 1}, by);
}

/// Transforms a point and divides by w.
[[nodiscard]] constexpr vec3_t transform_coord(vec3_t point, const matrix_t& by) {
    const vec4_t moved = transform(point, by);
    return moved.xyz() / moved.w;
}

[[nodiscard]] constexpr vec2_t transform_coord(vec2_t point, const matrix_t& by) {
    const vec3_t moved = transform_coord(vec3_t{point.x, point.y, 0}, by);
    return {moved.x, moved.y};
}

/// Transforms a direction: the translation plays no part, and the result is not normalised.
[[nodiscard]] constexpr vec3_t transform_normal(vec3_t direction, const matrix_t& by) {
    return by.row(0) * direction.x + by.row(1) * direction.y + by.row(2) * direction.z;
}

} // namespace math
