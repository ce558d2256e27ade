#pragma once

#include "platform/math/matrix.h"

/// The rotation that takes one unit vector onto another. The axis is not of length 1; for parallel vectors it is
/// some perpendicular one.
struct arc_t {
    math::vec3_t axis;
    float angle = 0;
};

[[nodiscard]] arc_t ShortestArc(math::vec3_t a, math::vec3_t b);
[[nodiscard]] math::matrix_t ArcRotation(const arc_t& arc);
[[nodiscard]] math::quat_t ArcQuaternion(const arc_t& arc);
/// Turns a onto c, then the turned b onto d.
[[nodiscard]] math::matrix_t BuildAxisFrame(math::vec3_t a, math::vec3_t b, math::vec3_t c, math::vec3_t d);
/// The part of v across the axis n, of length 1; y and then z stand in when v runs along n.
[[nodiscard]] math::vec3_t PerpendicularUnit(math::vec3_t n, math::vec3_t v);
/// The unit vector at an elevation a and an azimuth b, in radians: (cos a cos b, sin a, cos a sin b).
[[nodiscard]] math::vec3_t DirectionFromAngles(float a, float b);
