#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>

/// The small geometry that the actors' motions share: floor points, facings and the hop curve.
namespace velmora::Interface {

class actor_t;

/// The world point of a floor cell at height 0; a coordinate of INT_MIN gives NaN along its axis.
[[nodiscard]] math::vec3_t cell_world(math::point_t cell);
/// The same for a point between cells.
[[nodiscard]] math::vec3_t cell_point_world(float x, float y);

/// Eighths of a turn; NaN for a direction outside 0 to 7.
[[nodiscard]] float yaw_of_direction(std::int32_t direction);
/// The facing of a horizontal direction of travel, 0 along +z; NaN for a vector without a horizontal part.
[[nodiscard]] float yaw_of_vector(math::vec3_t v);
/// a when a and b are equal, else a + (b - a) t, per component.
[[nodiscard]] math::vec3_t lerp3(math::vec3_t a, math::vec3_t b, float t);

/// Turns the actor to face the angle: its start yaw, and its body unless its record keeps the body's slant or a hug
/// places it. A NaN angle keeps the facing it has.
void face(actor_t& actor, float angle);

/// Solves three equations in place by elimination without pivoting: the columns one after another, the right-hand
/// side last, where the solution is left.
void solve_3x3(std::array<double, 12>& columns);

/// The quadratic through three points, evaluated at x + shift. The shift (whole units) keeps the elimination's pivots
/// away from zero.
template <class Real>
struct parabola_t {
    Real a = 0;
    Real b = 0;
    Real c = 0;
    Real shift = 0;

    [[nodiscard]] Real operator()(Real x) const {
        const Real s = x + shift;
        return a * s * s + b * s + c;
    }
};

/// Points as (x, y) pairs; double or float.
template <class Real>
[[nodiscard]] parabola_t<Real> fit_parabola(const std::array<std::array<Real, 2>, 3>& points);
/// Through (0, 0), (0.5, height), (1, 0): 4 height x (1 - x).
[[nodiscard]] parabola_t<float> hop_curve(float height);

} // namespace velmora::Interface
