#pragma once

#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <optional>

namespace math {

/// The points with a x + b y + c z + d = 0.
struct plane_t {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;

    [[nodiscard]] static constexpr plane_t from_point_normal(vec3_t point, vec3_t normal) {
        return {normal.x, normal.y, normal.z, -dot(point, normal)};
    }

    /// The normal has length 1 and points to the side from which the points run clockwise.
    [[nodiscard]] static plane_t from_points(vec3_t p0, vec3_t p1, vec3_t p2);

    [[nodiscard]] constexpr vec3_t normal() const { return {a, b, c}; }

    friend constexpr bool operator==(plane_t, plane_t) = default;
};

/// How far a point lies on the normal's side of a plane, in lengths of the normal.
[[nodiscard]] constexpr float dot_coord(plane_t plane, vec3_t point) {
    return dot(plane.normal(), point) + plane.d;
}

/// The same plane with a normal of length 1. All zero when it has no normal.
[[nodiscard]] plane_t normalize(plane_t plane);

/// Multiplies the four coefficients by a matrix. To move a plane along with points that go through m, pass the
/// transpose of the inverse of m.
[[nodiscard]] plane_t transform(plane_t plane, const matrix_t& by);

/// Where the endless line through two points meets the plane. Nothing when they are parallel.
[[nodiscard]] std::optional<vec3_t> intersect_line(plane_t plane, vec3_t p0, vec3_t p1);

} // namespace math
