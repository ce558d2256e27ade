/*
 * Builds rotations and directions from vectors: ShortestArc reduces two unit vectors to an axis
 * and an angle, ArcRotation and ArcQuaternion convert that pair, and BuildAxisFrame chains two
 * such arcs.
 */
#include "effect/orientation.h"

#include <cmath>

namespace {

constexpr float short_length = 1e-6f;
constexpr float pi = 3.1415927f;

} // namespace

arc_t ShortestArc(math::vec3_t a, math::vec3_t b) {
    arc_t arc{cross(a, b), 0};
    const float size = length(arc.axis);
    if (size >= short_length) {
        // The cross product of two unit vectors is as long as the sine of their angle; the clamp
        // keeps a length rounded above 1 from giving NaN.
        arc.angle = std::asin(std::fmin(size, 1.0f));
    } else {
        arc.axis = cross(math::vec3_t{0, 1, 0}, a);
        if (length(arc.axis) < short_length) {
            arc.axis = cross(math::vec3_t{0, 0, 1}, a);
        }
    }
    // asin ends at pi / 2, so an obtuse angle is taken from pi. For a = +x and b = -x the angle
    // goes from 0 to pi, about -z.
    if (dot(a, b) < 0) {
        arc.angle = pi - arc.angle;
    }
    return arc;
}

math::matrix_t ArcRotation(const arc_t& arc) {
    return arc.angle == 0 || length(arc.axis) == 0 ? math::matrix_t{}
                                                   : math::matrix_t::rotation_axis(arc.axis, arc.angle);
}

math::quat_t ArcQuaternion(const arc_t& arc) {
    return arc.angle == 0 || length(arc.axis) == 0 ? math::quat_t{} : math::quat_t::rotation_axis(arc.axis, arc.angle);
}

math::matrix_t BuildAxisFrame(math::vec3_t a, math::vec3_t b, math::vec3_t c, math::vec3_t d) {
    math::matrix_t m = ArcRotation(ShortestArc(a, c));
    const math::vec3_t turned = transform_normal(b, m);
    return m * ArcRotation(ShortestArc(turned, d));
}

math::vec3_t PerpendicularUnit(math::vec3_t n, math::vec3_t v) {
    math::vec3_t w = v - n * dot(v, n);
    // This compares a squared length, so the cut lies at a length of about 0.001.
    if (length_squared(w) < short_length) {
        w = math::vec3_t{0, 1, 0} - n * n.y;
        if (length_squared(w) < short_length) {
            w = math::vec3_t{0, 0, 1} - n * n.z;
        }
    }
    return normalize(w);
}

math::vec3_t DirectionFromAngles(float a, float b) {
    return {std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
}
