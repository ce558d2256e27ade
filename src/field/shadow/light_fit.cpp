/*
 * Fits a view and a projection for rendering from a light to what matters to the camera. The
 * camera's view volume is built as a body of polygons and cut by six planes around the scene, and
 * its corners are traced toward the light to take in casters outside the view. Those points are
 * measured in a light view centred on the eye, warped in perspective where the angle between view
 * and light allows it, then measured again for the box that encloses them. No state is kept
 * between calls.
 */
#include "field/shadow/light_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using math::matrix_t;
using math::vec3_t;
using polygon_t = std::vector<vec3_t>;
using body_t = std::vector<polygon_t>;

/// The distance at which the warp takes the view to begin.
constexpr float warp_near = 10;
/// Below this sine of the angle between view and light there is nothing to gain from a warp, and its numbers explode.
constexpr float least_warp_sine = 0.02f;

// Takes the corners of the clip-space box, with x and y from -1 to 1 and z from 0 to 1, back to
// world space.
body_t view_volume(const matrix_t& to_world) {
    constexpr vec3_t corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                                  {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    constexpr int faces[][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    body_t body;
    for (const auto& face : faces) {
        polygon_t& polygon = body.emplace_back();
        for (const int corner : face) {
            polygon.push_back(transform_coord(corners[corner], to_world));
        }
    }
    return body;
}

// The tolerance is relative above 1 and absolute below it: at 500 two values may differ by 0.5, at
// 0.2 by 0.001. Neighbouring faces compute a shared cut point separately, so exact equality could
// leave their edges unjoined.
bool same_point(vec3_t point, vec3_t other) {
    constexpr float tolerance = 0.001f;
    const auto near = [](float a, float b) { return std::abs(a - b) <= std::max(std::abs(a), 1.0f) * tolerance; };
    return near(point.x, other.x) && near(point.y, other.y) && near(point.z, other.z);
}

/// Joins the edges that a cut has left, end to end, into the polygon that closes it.
polygon_t CloseClipCap(body_t edges) {
    // A polygon that the plane does not cross leaves no edge. Fewer than three edges cannot
    // enclose an area.
    std::erase_if(edges, [](const polygon_t& edge) { return edge.size() != 2; });
    if (edges.size() < 3) {
        return {};
    }
    polygon_t cap = edges.back();
    for (edges.pop_back(); !edges.empty(); edges.pop_back()) {
        const auto next = std::find_if(edges.rbegin(), edges.rend(), [&cap](const polygon_t& edge) {
            return same_point(edge[0], cap.back()) || same_point(edge[1], cap.back());
        });
        // The edge that touches the chain's last point gives its other end, and moves to the back
        // so that the loop's pop removes it.
        if (next != edges.rend()) {
            cap.push_back(same_point(next->front(), cap.back()) ? next->back() : next->front());
            std::swap(*next, edges.back());
        }
    }
    // A closed chain ends on the point it began with, so the repeat goes: four edges give four
    // corners, not five.
    cap.pop_back();
    return cap;
}

/// Keeps the points with normal . point <= offset.
body_t ClipBodyByPlane(const body_t& body, vec3_t normal, float offset) {
    body_t kept;
    body_t cut_edges;
    for (const polygon_t& polygon : body) {
        polygon_t rest;
        polygon_t& cut = cut_edges.emplace_back();
        for (std::size_t index = 0; polygon.size() >= 3 && index < polygon.size(); ++index) {
            const vec3_t from = polygon[index];
            const vec3_t to = polygon[(index + 1) % polygon.size()];
            const float from_beyond = dot(normal, from) - offset;
            const float to_beyond = dot(normal, to) - offset;
            // A corner exactly on the plane counts as kept. With distances of 3 and -1 the
            // crossing lies 3 / (3 + 1) = 0.75 of the way along. The divisor cannot be zero, as
            // just one of the two distances is above zero.
            if ((from_beyond > 0) != (to_beyond > 0)) {
                rest.push_back(lerp(from, to, from_beyond / (from_beyond - to_beyond)));
                cut.push_back(rest.back());
            }
            if (to_beyond <= 0) {
                rest.push_back(to);
            }
        }
        if (!rest.empty()) {
            kept.push_back(std::move(rest));
        }
    }
    if (polygon_t cap = CloseClipCap(std::move(cut_edges)); !cap.empty()) {
        kept.push_back(std::move(cap));
    }
    return kept;
}

/// Where a ray leaves the box; nothing when it never is in it.
std::optional<vec3_t> ClipRayToBox(vec3_t origin, vec3_t direction, const math::box_t& box) {
    double enter = 0;
    double leave = std::numeric_limits<double>::max();
    // Tests one wall: `toward` is the speed at which the ray nears it, `room` the distance to it
    // from the inner side. A ray that runs along the wall passes only if it starts inside. From x
    // = 2 along +x in a box from 0 to 10, the far wall sets leave to 8 / 1 = 8.
    const auto clip_slab = [&](double toward, double room) {
        if (toward < 0) {
            enter = std::max(enter, room / toward);
        } else if (toward > 0) {
            leave = std::min(leave, room / toward);
        }
        return toward != 0 ? enter <= leave : room >= 0;
    };
    for (const auto axis : {&vec3_t::z, &vec3_t::x, &vec3_t::y}) {
        if (!clip_slab(-direction.*axis, double{origin.*axis} - box.min.*axis) ||
            !clip_slab(direction.*axis, double{box.max.*axis} - origin.*axis)) {
            return std::nullopt;
        }
    }
    return origin + direction * static_cast<float>(leave);
}

math::box_t bounds_under(const std::vector<vec3_t>& points, const matrix_t& matrix) {
    math::box_t box;
    for (const vec3_t point : points) {
        box.add(transform_coord(point, matrix));
    }
    return box;
}

/// Steps back along `up` from the eye, and looks from there in perspective along that axis.
std::optional<light_matrices_t> warped_view(vec3_t eye, vec3_t light, vec3_t up, float sine, const math::box_t& seen) {
    // In the eye's light view y runs along `up`. With a sine of 1 and a depth of 80, start is 10,
    // near_y 40, far_y 120 and step_back 30. A smaller sine moves near_y further out, which
    // weakens the warp.
    const float depth = seen.max.y - seen.min.y;
    const float start = warp_near / sine;
    const float near_y = (start + std::sqrt((depth * sine + start) * start)) / sine;
    const float far_y = near_y + depth;
    const float step_back = near_y - warp_near;
    // After the step back y becomes the perspective's divisor, so the lowest point must stay above
    // zero. The negated comparisons refuse NaN as well.
    if (!(seen.min.y + step_back > 0) || !(far_y > near_y)) {
        return std::nullopt;
    }
    const vec3_t center = eye - up * step_back;
    matrix_t warp;
    // Takes near_y to -1 and far_y to 1 once divided by y. For 40 and 120 the terms are 2 and
    // -120: (80 - 120) / 40 = -1 and (240 - 120) / 120 = 1.
    warp.m[1][1] = (far_y + near_y) / (far_y - near_y);
    warp.m[1][3] = 1;
    warp.m[3][1] = -2 * far_y * near_y / (far_y - near_y);
    warp.m[3][3] = 0;
    return light_matrices_t{matrix_t::look_at(center, center + light, up), warp};
}

} // namespace

std::vector<vec3_t> ComputeFocusBody(const matrix_t& view_projection, const math::box_t& scene,
                                     vec3_t light_direction) {
    const std::optional<matrix_t> to_world = inverse(view_projection);
    if (!to_world) {
        return {};
    }
    // The region always reaches across the origin.
    const std::pair<vec3_t, float> walls[] = {{{0, -1, 0}, scene.min.y}, {{0, 1, 0}, scene.max.y},
                                              {{-1, 0, 0}, scene.min.x}, {{1, 0, 0}, scene.max.x},
                                              {{0, 0, 1}, scene.max.z},  {{0, 0, -1}, scene.min.z}};
    body_t body = view_volume(*to_world);
    // The absolute value puts each wall on its own side of the origin. A scene from y = 5 to 20 is
    // cut to -5 <= y <= 20: wider than the scene, never narrower.
    for (const auto& [normal, bound] : walls) {
        body = ClipBodyByPlane(body, normal, std::abs(bound));
    }

    std::vector<vec3_t> points;
    for (const polygon_t& polygon : body) {
        points.insert(points.end(), polygon.begin(), polygon.end());
    }
    // The count is fixed beforehand, so the exits added here are not traced in turn. A corner
    // whose ray misses the scene stays in the result without an exit.
    for (std::size_t index = 0, count = points.size(); index < count; ++index) {
        if (const auto exit = ClipRayToBox(points[index], -light_direction, scene)) {
            points.push_back(*exit);
        }
    }
    return points;
}

std::optional<light_matrices_t> fit_light(const view_state_t& camera, const math::box_t& scene,
                                          vec3_t light_direction) {
    const vec3_t light = normalize(light_direction);
    if (!(length(light) > 0)) {
        return std::nullopt;
    }
    const std::vector<vec3_t> body = ComputeFocusBody(camera.view * camera.projection, scene, light);
    const vec3_t across = cross(light, normalize(camera.look_at - camera.eye));
    const float sine = length(across);
    // Written as a negation so that a NaN sine also turns the warp off.
    const bool along_light = !(sine >= least_warp_sine);
    // This axis cannot be parallel to the light: y serves only while the light's y is below 0.5,
    // and otherwise the light's z is at most about 0.87.
    const vec3_t spare = cross(light, std::abs(light.y) < 0.5f ? vec3_t{0, 1, 0} : vec3_t{0, 0, 1});
    // Crossing with the light twice leaves the part of the view direction that is square to the
    // light. So `up` runs the way the camera looks, and the warp favours what is near the eye.
    const vec3_t up = normalize(cross(along_light ? spare : across, light));

    light_matrices_t fit{matrix_t::look_at(camera.eye, camera.eye + light, up), {}};
    if (!along_light && !body.empty()) {
        // A refused warp keeps the plain view and projection, so the two matrices always belong
        // together.
        fit = warped_view(camera.eye, light, up, sine, bounds_under(body, fit.view)).value_or(fit);
    }
    const auto [low, high] = bounds_under(body, fit.view * fit.projection);
    if (!(low.x < high.x && low.y < high.y && low.z < high.z) || !std::isfinite(length(high - low))) {
        return std::nullopt;
    }
    // Comes after the warp, because the bounds were measured in warped space.
    fit.projection *= matrix_t::ortho_off_center(low.x, high.x, low.y, high.y, low.z, high.z);
    return fit;
}
