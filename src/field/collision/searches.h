#pragma once

#include "field/collision/walk_mesh.h"

#include <optional>
#include <span>

// What a moving body asks of a walk_mesh_t. Those that take faces look only there.
namespace collision {

/// An endless line, or the segment from `from` to `to`. Positions along it run from 0 to 1 over the segment.
struct line_t {
    math::vec3_t from;
    math::vec3_t to;

    [[nodiscard]] math::vec3_t at(float t) const { return math::lerp(from, to, t); }
    /// Where the line is closest to a point, seen from above.
    [[nodiscard]] float foot_of(math::vec3_t point) const;
};

/// Where two lines cross, seen from above, along each of them.
struct crossing_t {
    float first;
    float second;
};

[[nodiscard]] std::optional<crossing_t> cross(const line_t& first, const line_t& second);

/// The line on which the centre of a body stands when it touches the wall.
[[nodiscard]] line_t standing_line(const SOutlinePoint& wall, float radius);

struct floor_hit_t {
    int face;
    math::vec3_t point;
};

/// The floor straight above or below a point that is nearest to it.
[[nodiscard]] std::optional<floor_hit_t> FindFloor(const walk_mesh_t& mesh, std::span<const int> faces,
                                                   math::vec3_t point);
[[nodiscard]] std::optional<floor_hit_t> find_floor_anywhere(const walk_mesh_t& mesh, math::vec3_t point);

/// The nearest place where a body can stand: on a floor within its height, or against a wall.
[[nodiscard]] std::optional<floor_hit_t> find_nearest_surface(const walk_mesh_t& mesh, math::vec3_t point, float radius,
                                                              float height);

/// The first wall that a body runs into on its path; null for none.
[[nodiscard]] const SOutlinePoint* FindWall(const walk_mesh_t& mesh, std::span<const int> faces, const line_t& path,
                                            float radius);
/// The wall that starts at the nearest outer corner that a body grazes on its path; null for none.
[[nodiscard]] const SOutlinePoint* FindCorner(const walk_mesh_t& mesh, std::span<const int> faces, const line_t& path,
                                              float radius);

} // namespace collision
