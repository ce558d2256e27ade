/*
 * Turns floor cells, directions and travel vectors into world points and yaw angles, and fits the
 * parabola that hops follow. NaN stands for "no answer": the cell and yaw conversions return it
 * for input they can't map, and face() ignores it, so a yaw can be passed straight on without a
 * test. The fit sets up a 3x3 system and runs the same elimination that solve_3x3 exposes.
 */
#include "interface/actor/motion_math.h"

#include "foundation/util/grid.h"
#include "interface/actor/actor.h"

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace velmora::Interface {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

float axis(std::int32_t value, std::uint32_t size, bool flipped) {
    return value == INT_MIN ? nan : grid_axis_to_world(static_cast<float>(value), size, flipped);
}

// Element (row r, column c) is m[c * 3 + r]; column 3 is the right-hand side.
template <class Real>
void eliminate(std::array<Real, 12>& m) {
    const auto at = [&](int r, int c) -> Real& { return m[static_cast<std::size_t>(c * 3 + r)]; };
    for (int i = 0; i < 3; ++i) {
        // This must be a copy: once c reaches i the cell becomes 1, and later columns would be
        // divided by that. A zero pivot leaves infinities or NaN.
        const Real pivot = at(i, i);
        for (int c = 0; c < 4; ++c) {
            at(i, c) /= pivot;
        }
        for (int r = 0; r < 3; ++r) {
            if (r != i) {
                const Real factor = at(r, i);
                for (int c = 0; c < 4; ++c) {
                    at(r, c) -= factor * at(i, c);
                }
            }
        }
    }
}

} // namespace

math::vec3_t cell_world(math::point_t cell) {
    const floor_grid_size_t& grid = floor_grid_size();
    return {axis(cell.x, grid.width, false), 0, axis(cell.y, grid.height, true)};
}

math::vec3_t cell_point_world(float x, float y) {
    const floor_grid_size_t& grid = floor_grid_size();
    return {grid_axis_to_world(x, grid.width, false), 0, grid_axis_to_world(y, grid.height, true)};
}

float yaw_of_direction(std::int32_t direction) {
    // The cast makes negative directions huge, so one comparison rejects both ends.
    if (static_cast<std::uint32_t>(direction) >= 8) {
        return nan;
    }
    return static_cast<float>(direction) * 2 * std::numbers::pi_v<float> / 8;
}

float yaw_of_vector(math::vec3_t v) {
    if (!(v.x != 0 || v.z != 0)) {
        return nan;
    }
    return std::atan2(v.x, v.z);
}

math::vec3_t lerp3(math::vec3_t a, math::vec3_t b, float t) {
    if (a.x == b.x && a.y == b.y && a.z == b.z) {
        return a;
    }
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

void face(actor_t& actor, float angle) {
    if (std::isnan(angle)) {
        return;
    }
    actor.set_start_facing(angle, actor.start_pitch());
    if (!actor.record()->has(actor_flag_t::fixed_yaw) && !actor.is_clinging()) {
        actor.body_implementation().yaw = actor.base_yaw() + angle;
    }
}

void solve_3x3(std::array<double, 12>& columns) {
    eliminate(columns);
}

template <class Real>
parabola_t<Real> fit_parabola(const std::array<std::array<Real, 2>, 3>& points) {
    Real shift = 0;
    // Only the first two x values can zero a pivot here: the pivots start with x0 squared, then x1
    // (x0 - x1) / x0. The three x values must differ. For 0, 0.5 and 1 the shift is 1, and a hop
    // of height h solves to a = -4h, b = 12h, c = -8h.
    while (points[0][0] + shift == 0 || points[1][0] + shift == 0) {
        shift += 1;
    }
    std::array<Real, 12> m{};
    for (std::size_t r = 0; r < 3; ++r) {
        const Real x = points[r][0] + shift;
        m[r] = x * x;
        m[3 + r] = x;
        m[6 + r] = 1;
        m[9 + r] = points[r][1];
    }
    eliminate(m);
    return {m[9], m[10], m[11], shift};
}

// The template's body is in this source file, so other files can link only the types instantiated
// here.
template parabola_t<double> fit_parabola(const std::array<std::array<double, 2>, 3>&);
template parabola_t<float> fit_parabola(const std::array<std::array<float, 2>, 3>&);

parabola_t<float> hop_curve(float height) {
    return fit_parabola<float>({{{0, 0}, {0.5f, height}, {1, 0}}});
}

} // namespace velmora::Interface
