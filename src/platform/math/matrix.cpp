/*
 * Builds and takes apart the transforms declared in matrix.h. Products, cameras and perspective
 * are written out here, while quaternion conversion, orthographic projection, transposes,
 * determinants and inverses go through GLM by way of the bridge. The bridge reinterprets rows as
 * columns, which leaves GLM's results valid for row vectors without an extra transpose.
 */
#include "platform/math/matrix.h"

#include "platform/math/glm_bridge.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace math {

namespace {

/// The rotation that turns one coordinate axis toward another.
matrix_t turn(int from, int toward, float angle) {
    // Starts as the identity, so the third axis and the translation row stay untouched. With from
    // 0, toward 1 and a quarter turn, row 0 becomes about (0, 1, 0): x lands on y.
    matrix_t result;
    result.m[from][from] = result.m[toward][toward] = std::cos(angle);
    result.m[from][toward] = std::sin(angle);
    result.m[toward][from] = -std::sin(angle);
    return result;
}

} // namespace

matrix_t matrix_t::rotation_x(float angle) {
    return turn(1, 2, angle);
}

matrix_t matrix_t::rotation_y(float angle) {
    return turn(2, 0, angle);
}

matrix_t matrix_t::rotation_z(float angle) {
    return turn(0, 1, angle);
}

matrix_t matrix_t::rotation_axis(vec3_t axis, float angle) {
    return rotation(quat_t::rotation_axis(axis, angle));
}

matrix_t matrix_t::rotation_yaw_pitch_roll(float yaw, float pitch, float roll) {
    return rotation_z(roll) * rotation_x(pitch) * rotation_y(yaw);
}

// Expects a quaternion of length 1; it is not normalised here.
matrix_t matrix_t::rotation(quat_t q) {
    return from_glm(glm::mat4_cast(to_glm(q)));
}

matrix_t matrix_t::transformation(vec3_t scale, quat_t rotation, vec3_t translation) {
    matrix_t result = matrix_t::rotation(rotation);
    // Scaling the rows of the rotation equals multiplying by a scaling matrix on the left, so the
    // scale acts before the rotation.
    result.set_row(0, result.row(0) * scale.x);
    result.set_row(1, result.row(1) * scale.y);
    result.set_row(2, result.row(2) * scale.z);
    result.set_row(3, translation);
    return result;
}

matrix_t matrix_t::look_at(vec3_t eye, vec3_t at, vec3_t up) {
    // The camera's axes become columns, and row 3 moves the eye to the origin. With the eye at (0,
    // 0, -5) looking at the origin and y up, the axes are the world's own and the origin lands at
    // depth 5.
    const vec3_t z = normalize(at - eye);
    const vec3_t x = normalize(cross(up, z));
    const vec3_t y = cross(z, x);
    return {
        {{x.x, y.x, z.x, 0}, {x.y, y.y, z.y, 0}, {x.z, y.z, z.z, 0}, {-dot(x, eye), -dot(y, eye), -dot(z, eye), 1}}};
}

// Written out because GLM asserts on an aspect of 0, which a script or an empty viewport can ask for.
matrix_t matrix_t::perspective_fov(float fov_y, float aspect, float near_z, float far_z) {
    const float zoom = 1 / std::tan(fov_y / 2);
    // The 1 in row 2 copies view z into w, so the later division shrinks distant things. With near
    // 1 and far 2, depth is 2: z = 1 gives (2 - 2) / 1 = 0 and z = 2 gives (4 - 2) / 2 = 1. The
    // near and far values must differ.
    const float depth = far_z / (far_z - near_z);
    return {{{zoom / aspect, 0, 0, 0}, {0, zoom, 0, 0}, {0, 0, depth, 1}, {0, 0, -near_z * depth, 0}}};
}

matrix_t matrix_t::ortho_off_center(float left, float right, float bottom, float top, float near_z, float far_z) {
    return from_glm(glm::orthoLH_ZO(left, right, bottom, top, near_z, far_z));
}

matrix_t operator*(const matrix_t& first, const matrix_t& second) {
    matrix_t result;
    for (int row = 0; row < 4; ++row) {
        const float* a = first.m[row];
        for (int column = 0; column < 4; ++column) {
            result.m[row][column] = a[0] * second.m[0][column] + a[1] * second.m[1][column] +
                                    a[2] * second.m[2][column] + a[3] * second.m[3][column];
        }
    }
    return result;
}

matrix_t transpose(const matrix_t& m) {
    return from_glm(glm::transpose(to_glm(m)));
}

float determinant(const matrix_t& m) {
    return glm::determinant(to_glm(m));
}

// In double precision: a world-to-screen matrix loses most of a float's digits on the way back.
std::optional<matrix_t> inverse(const matrix_t& m) {
    const glm::dmat4 wide{to_glm(m)};
    const double volume = glm::determinant(wide);
    // Also turns away matrices whose determinant is NaN or infinite.
    if (volume == 0 || !std::isfinite(volume)) {
        return std::nullopt;
    }
    return from_glm(glm::mat4{glm::inverse(wide)});
}

std::optional<decomposition_t> decompose(const matrix_t& m) {
    vec3_t scale{length(m.row(0)), length(m.row(1)), length(m.row(2))};
    // Written as a negated test so that NaN lengths are refused as well.
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) {
        return std::nullopt;
    }
    if (dot(cross(m.row(0), m.row(1)), m.row(2)) < 0) {
        // quat_cast needs a rotation without mirroring. Scaling by (2, 3, -4) comes back as scale
        // (-2, 3, 4) with a half turn about y, which is the same transform.
        scale.x = -scale.x;
    }
    const glm::mat3 axes{to_glm(m.row(0) / scale.x), to_glm(m.row(1) / scale.y), to_glm(m.row(2) / scale.z)};
    return decomposition_t{scale, from_glm(glm::quat_cast(axes)), m.row(3)};
}

} // namespace math
