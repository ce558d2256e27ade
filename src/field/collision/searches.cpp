/*
 * Answers the geometric questions of a walking body: which floor is nearest, which wall or corner
 * its path meets, and where it can stand clear of both. Walls are tested through their standing
 * lines, shifted out by the radius, so the body can be treated as a point. Crossings are worked
 * out in x and z alone, with height checked separately. Candidates go through nearest_t, which
 * keeps the closest.
 */
#include "field/collision/searches.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace collision {
namespace {

/// Keeps the nearest of what it is offered; of equals, the first.
template <class T>
struct nearest_t {
    T found{};
    float distance_squared = std::numeric_limits<float>::max();

    void offer(const T& candidate, math::vec3_t offset) {
        // An offset that is not a number fails this comparison, so it is never kept.
        if (math::length_squared(offset) < distance_squared) {
            distance_squared = math::length_squared(offset);
            found = candidate;
        }
    }
};

using nearest_floor_t = nearest_t<std::optional<floor_hit_t>>;

std::vector<int> all_faces(const walk_mesh_t& mesh) {
    std::vector<int> faces(mesh.faces().size());
    std::iota(faces.begin(), faces.end(), 0);
    return faces;
}

nearest_floor_t nearest_floor(const walk_mesh_t& mesh, std::span<const int> faces, math::vec3_t point) {
    nearest_floor_t nearest;
    for (const int index : faces) {
        const walk_face_t& face = mesh.faces()[index];
        // The hit may lie above the point as well as below it, since only the distance decides.
        if (const auto hit = face.is_floor() ? face.point_at(point) : std::nullopt) {
            nearest.offer(floor_hit_t{index, *hit}, *hit - point);
        }
    }
    return nearest;
}

nearest_floor_t nearest_wall_point(const walk_mesh_t& mesh, math::vec3_t point, float radius) {
    nearest_floor_t nearest;
    for (const SOutlinePoint& wall : mesh.outline()) {
        const line_t line = standing_line(wall, radius);
        // Clamping keeps the point between the wall's ends: a foot at 1.3 becomes the end at 1.
        const math::vec3_t closest = line.at(std::clamp(line.foot_of(point), 0.0f, 1.0f));
        nearest.offer(floor_hit_t{wall.face, closest}, closest - point);
    }
    return nearest;
}

/// Where a path meets the standing line of a wall, unless it passes far above or below.
std::optional<math::vec3_t> meets_wall(const walk_mesh_t& mesh, const SOutlinePoint& wall, const line_t& path,
                                       float radius) {
    const line_t line = standing_line(wall, radius);
    const auto crossing = cross(path, line);
    const auto within = [](float t) { return t >= 0 && t <= 1; };
    if (!crossing || !within(crossing->first) || !within(crossing->second)) {
        return std::nullopt;
    }
    const math::vec3_t point = path.at(crossing->first);
    const float gap = math::length(point - line.at(crossing->second));
    // The lines cross in plan, so the gap that remains is one of height. Dividing by plane.b
    // allows more of it on steep faces: with a radius of 2, a b of 1 allows 2 and a b of 0.5
    // allows 4.
    return gap < radius / mesh.faces()[wall.face].plane.b ? std::optional(point) : std::nullopt;
}

math::vec3_t clear_of_walls(const walk_mesh_t& mesh, floor_hit_t hit, float radius) {
    // Not only the walls of its own face: the other wall of a corner may belong to the next.
    for (const int face : mesh.faces_near(hit.face, hit.point, radius)) {
        for (const int index : mesh.faces()[face].walls) {
            if (index != SOutlinePoint::none) {
                const SOutlinePoint& wall = mesh.outline()[index];
                // A path one radius long, away from the wall, crosses the standing line just when
                // the point is too close. With a radius of 2 and a point 0.5 from the wall, it
                // runs to 2.5 and meets the line at 2, where the point is put. Each wall starts
                // from the point as the walls before it left it.
                hit.point =
                    meets_wall(mesh, wall, {hit.point, hit.point + wall.normal * radius}, radius).value_or(hit.point);
            }
        }
    }
    return hit.point;
}

math::vec3_t clear_of_corners(const walk_mesh_t& mesh, math::vec3_t point, float radius) {
    for (const SOutlinePoint& corner : mesh.outline()) {
        // A negative corner_cos marks an outer corner. The first one that is too close decides,
        // and the rest are not looked at.
        if (corner.corner_cos < 0 && math::length(point - corner.from) < radius) {
            return corner.from + math::normalize(point - corner.from) * radius;
        }
    }
    return point;
}

} // namespace

// Gives 0 at the start and 1 at the end, and goes outside that range beyond them, so callers clamp
// it where they need to. A line with no level extent gives 0 instead of dividing by zero.
float line_t::foot_of(math::vec3_t point) const {
    const math::vec3_t along = level(to - from);
    const float span = math::length_squared(along);
    return span > 0 ? math::dot(point - from, along) / span : 0;
}

std::optional<crossing_t> cross(const line_t& first, const line_t& second) {
    const auto turn = [](math::vec3_t a, math::vec3_t b) { return a.x * b.z - a.z * b.x; };
    const math::vec3_t a = first.to - first.from;
    const math::vec3_t b = second.to - second.from;
    const math::vec3_t between = second.from - first.from;
    if (turn(a, b) == 0) {
        return std::nullopt;
    }
    // Each result is a fraction along its own line and may lie outside 0 to 1. In x and z, a line
    // from (0, 0) to (4, 0) and one from (1, -1) to (1, 3) give 4/16 for both, which is the point
    // (1, 0).
    return crossing_t{turn(between, b) / turn(a, b), turn(between, a) / turn(a, b)};
}

line_t standing_line(const SOutlinePoint& wall, float radius) {
    return {wall.from + wall.normal * radius, wall.to + wall.normal * radius};
}

std::optional<floor_hit_t> FindFloor(const walk_mesh_t& mesh, std::span<const int> faces, math::vec3_t point) {
    return nearest_floor(mesh, faces, point).found;
}

std::optional<floor_hit_t> find_floor_anywhere(const walk_mesh_t& mesh, math::vec3_t point) {
    return FindFloor(mesh, all_faces(mesh), point);
}

std::optional<floor_hit_t> find_nearest_surface(const walk_mesh_t& mesh, math::vec3_t point, float radius,
                                                float height) {
    const nearest_floor_t floor = nearest_floor(mesh, all_faces(mesh), point);
    const nearest_floor_t wall = nearest_wall_point(mesh, point, radius);
    // The floor counts only within a body height of the point and when it is closer than any
    // wall's standing line. With a height of 3, a floor 2 away wins over a wall point 5 away, by 4
    // against 25.
    const bool on_floor =
        floor.found && floor.distance_squared <= height * height && floor.distance_squared < wall.distance_squared;

    // On a floor the asked point itself is kept, not the hit on the face. Nothing comes back only
    // when the floor fails the test and the mesh has no outline.
    auto surface = on_floor ? floor_hit_t{floor.found->face, point} : wall.found;
    if (surface) {
        surface->point = clear_of_corners(mesh, clear_of_walls(mesh, *surface, radius), radius);
    }
    return surface;
}

const SOutlinePoint* FindWall(const walk_mesh_t& mesh, std::span<const int> faces, const line_t& path, float radius) {
    nearest_t<const SOutlinePoint*> nearest;
    for (const int face : faces) {
        for (const int index : mesh.faces()[face].walls) {
            // A wall the body moves away from or along is passed over. Since Move starts its path
            // a radius back, the wall it stands against would otherwise hold it.
            if (index == SOutlinePoint::none || math::dot(mesh.outline()[index].normal, path.to - path.from) >= 0) {
                continue;
            }
            if (const auto point = meets_wall(mesh, mesh.outline()[index], path, radius)) {
                nearest.offer(&mesh.outline()[index], *point - path.from);
            }
        }
    }
    return nearest.found;
}

const SOutlinePoint* FindCorner(const walk_mesh_t& mesh, std::span<const int> faces, const line_t& path, float radius) {
    nearest_t<const SOutlinePoint*> nearest;
    for (const int face : faces) {
        for (const int index : mesh.faces()[face].corner_walls) {
            if (index == SOutlinePoint::none || mesh.outline()[index].corner_cos >= 0) {
                continue;
            }
            const SOutlinePoint& corner = mesh.outline()[index];
            // The nearest place on the path, kept within its ends. The corner that the path passes
            // closest to wins, not the first one along it as in FindWall.
            const float t = std::clamp(path.foot_of(corner.from), 0.0f, 1.0f);
            // A body that stands against the corner and steps away from it is closest where it starts.
            const bool leaving = t == 0 && math::length(level(path.to - corner.from)) >= radius;
            if (const math::vec3_t offset = path.at(t) - corner.from;
                !leaving && math::length(level(offset)) < radius) {
                nearest.offer(&corner, offset);
            }
        }
    }
    return nearest.found;
}

} // namespace collision
