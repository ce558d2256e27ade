#pragma once

#include "platform/math/plane.h"
#include "platform/xfile/mesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr int no_face = -1;
/// Marks an attribute range that belongs to no material: its faces keep the first.
inline constexpr std::uint32_t no_material = 0xffffffff;

/// One edge of the outline, which is a wall, with the corner at which it starts. The outline runs clockwise seen
/// from above. Directions and normals are horizontal and of length 1.
struct SOutlinePoint {
    static constexpr int none = -1;

    int face = no_face;
    int edge = 0;
    math::vec3_t from;
    math::vec3_t to;
    /// Points away from the wall, onto the floor.
    math::vec3_t normal;
    math::vec3_t dir_next;
    /// Of the normal, from 0 to 2 pi.
    float angle = 0;

    /// The neighbouring walls, by their index.
    int prev = none;
    int next = none;
    /// The same of the wall before.
    math::vec3_t normal_in;
    math::vec3_t dir_back;
    float angle_in = 0;
    /// Negative at an outer corner, which is walked around; positive at an inner one.
    float corner_cos = 0;
};

struct walk_face_t {
    std::array<math::vec3_t, 3> corners;
    /// Across each edge lies a face or a wall; the other of the two is -1.
    std::array<int, 3> neighbours{no_face, no_face, no_face};
    std::array<int, 3> walls{SOutlinePoint::none, SOutlinePoint::none, SOutlinePoint::none};
    /// The wall that starts at each corner, in whichever face.
    std::array<int, 3> corner_walls{SOutlinePoint::none, SOutlinePoint::none, SOutlinePoint::none};
    math::plane_t plane;
    math::vec3_t centroid;
    /// The circle around it, seen from above.
    math::vec3_t box_centre;
    float box_radius = 0;
    std::uint32_t material = 0;

    /// Any face that does not look downward.
    [[nodiscard]] bool is_floor() const;
    /// The point of the face straight above or below this one.
    [[nodiscard]] std::optional<math::vec3_t> point_at(math::vec3_t point) const;
};

/// The faces of a mesh with their neighbours, and its outline. y is up.
class walk_mesh_t {
public:
    walk_mesh_t() = default;
    /// Every index must name a vertex. An outline that does not close is logged, and used as far as it goes.
    explicit walk_mesh_t(const xfile::mesh_t& mesh);

    [[nodiscard]] std::span<const walk_face_t> faces() const { return faces_; }
    [[nodiscard]] std::span<const SOutlinePoint> outline() const { return outline_; }
    [[nodiscard]] bool has_face(int face) const { return face >= 0 && static_cast<std::size_t>(face) < faces_.size(); }

    /// The faces that can be reached from a start without leaving a circle, seen from above.
    [[nodiscard]] std::vector<int> faces_near(int start, math::vec3_t centre, float reach) const;

private:
    struct edge_t {
        int face;
        int edge;
    };

    void CreateFaceInfo(const xfile::mesh_t& mesh);
    void CreatePointInfo();
    void walk_outline(edge_t first);
    int add_wall(edge_t at);
    void link(int previous, int wall);
    void find_corner_walls();
    [[nodiscard]] std::optional<edge_t> next_boundary(edge_t after) const;

    std::vector<walk_face_t> faces_;
    std::vector<SOutlinePoint> outline_;
};

/// A vector without its height.
[[nodiscard]] constexpr math::vec3_t level(math::vec3_t v) {
    return {v.x, 0, v.z};
}

/// The angle of a direction seen from above, from x toward z, from 0 to 2 pi.
[[nodiscard]] float level_angle(math::vec3_t direction);
