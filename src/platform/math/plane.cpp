/*
 * Builds planes from points, rescales and transforms them, and cuts them with lines.
 */
#include "platform/math/plane.h"

namespace math {

plane_t plane_t::from_points(vec3_t p0, vec3_t p1, vec3_t p2) {
    // Points on one line have a zero cross product, which gives the all-zero plane.
    return from_point_normal(p0, normalize(cross(p1 - p0, p2 - p0)));
}

plane_t normalize(plane_t plane) {
    const float size = length(plane.normal());
    return size == 0 ? plane_t{} : plane_t{plane.a / size, plane.b / size, plane.c / size, plane.d / size};
}

plane_t transform(plane_t plane, const matrix_t& by) {
    const vec4_t moved = transform(vec4_t{plane.a, plane.b, plane.c, plane.d}, by);
    return {moved.x, moved.y, moved.z, moved.w};
}

std::optional<vec3_t> intersect_line(plane_t plane, vec3_t p0, vec3_t p1) {
    const vec3_t along = p1 - p0;
    const float approach = dot(plane.normal(), along);
    if (approach == 0) {
        return std::nullopt;
    }
    // The normal's length cancels out in the quotient, so the plane need not be normalised. The
    // result may lie outside the stretch from p0 to p1.
    return p0 - along * (dot_coord(plane, p0) / approach);
}

} // namespace math
