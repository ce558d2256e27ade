/*
 * Turns a triangle mesh into faces that know their neighbours, and into walls along the edges that
 * have none. The constructor makes the faces first, because the outline is found from their
 * neighbours: it is walked from one open edge to the next, and its walls are linked into rings.
 * Corner walls come last, as they are looked up in the finished outline. Faces and walls refer to
 * each other by index, which stays valid while the vectors grow.
 */
#include "field/collision/walk_mesh.h"

#include "foundation/system/log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_set>

namespace {

/// The cosine of a right angle in single precision.
constexpr float slope_threshold = -4.371139e-8f;

/// Positive when the point lies to the left of the way from a to b. In double precision, so that a point on the edge
/// between two faces cannot miss both.
double side_of(math::vec3_t a, math::vec3_t b, math::vec3_t point) {
    // With a at the origin and b at x = 1, a point at z = 1 gives 1 and one at z = -1 gives -1.
    // Negative is the side on which point_at looks for the inside of a face.
    return (double{b.x} - a.x) * (double{point.z} - a.z) - (double{b.z} - a.z) * (double{point.x} - a.x);
}

walk_face_t face_through(const std::array<math::vec3_t, 3>& corners) {
    const auto [a, b, c] = corners;
    const math::vec3_t low = math::minimize(a, math::minimize(b, c));
    const math::vec3_t high = math::maximize(a, math::maximize(b, c));
    return {.corners = corners,
            .plane = math::plane_t::from_points(a, b, c),
            .centroid = (a + b + c) / 3,
            .box_centre = (low + high) / 2,
            .box_radius = math::length(level(high - low)) / 2};
}

/// Vertices that were split for their normals or materials are still one corner.
std::array<std::uint32_t, 3> corner_key(math::vec3_t point) {
    // 0 and -0 are equal but differ in their sign bit, so both take the bits of 0.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value == 0 ? 0.0f : value); };
    return {bits(point.x), bits(point.y), bits(point.z)};
}

void warn(const char* text) {
    DebugPrint("Collision: %s: %s", "CreatePointInfo: ", text);
}

} // namespace

float level_angle(math::vec3_t direction) {
    const float angle = std::atan2(direction.z, direction.x);
    return angle < 0 ? angle + 2 * math::pi : angle;
}

bool walk_face_t::is_floor() const {
    // A vertical face, whose plane.b is 0, still passes, as the threshold lies just below 0.
    // point_at gives nothing for it.
    return plane.b > slope_threshold;
}

std::optional<math::vec3_t> walk_face_t::point_at(math::vec3_t point) const {
    const auto [a, b, c] = corners;
    const std::array sides{side_of(a, b, point), side_of(b, c, point), side_of(c, a, point)};
    if (plane.b == 0 || !std::ranges::all_of(sides, [](double side) { return side <= 0; })) {
        return std::nullopt;
    }
    // For the level plane y = 2 and a point at y = 5, dot_coord gives 3 and plane.b is 1, so the
    // height comes to 5 - 3 = 2.
    return math::vec3_t{point.x, point.y - math::dot_coord(plane, point) / plane.b, point.z};
}

walk_mesh_t::walk_mesh_t(const xfile::mesh_t& mesh) {
    CreateFaceInfo(mesh);
    CreatePointInfo();
}

void walk_mesh_t::CreateFaceInfo(const xfile::mesh_t& mesh) {
    const xfile::adjacency_t adjacency = xfile::generate_adjacency(mesh);
    for (std::size_t f = 0; f < mesh.face_count(); ++f) {
        const auto corner = [&](std::size_t i) { return mesh.vertices[mesh.indices[3 * f + i]].position; };
        walk_face_t& face = faces_.emplace_back(face_through({corner(0), corner(1), corner(2)}));
        for (std::size_t edge = 0; edge < 3; ++edge) {
            // An entry that is no face index marks an open edge: it keeps no_face, and
            // CreatePointInfo makes it a wall.
            if (adjacency[f][edge] < mesh.face_count()) {
                face.neighbours[edge] = static_cast<int>(adjacency[f][edge]);
            }
        }
    }
    for (const xfile::attribute_range_t& range : mesh.ranges) {
        if (range.attribute == no_material) {
            continue;
        }
        for (walk_face_t& face : std::span(faces_).subspan(range.first_face, range.face_count)) {
            face.material = range.attribute;
        }
    }
}

void walk_mesh_t::CreatePointInfo() {
    for (int face = 0; has_face(face); ++face) {
        for (int edge = 0; edge < 3; ++edge) {
            if (faces_[face].neighbours[edge] == no_face && faces_[face].walls[edge] == SOutlinePoint::none) {
                walk_outline({face, edge});
            }
        }
    }
    find_corner_walls();
}

void walk_mesh_t::walk_outline(edge_t first) {
    const int first_wall = add_wall(first);
    int last_wall = first_wall;
    std::optional<edge_t> next = next_boundary(first);
    // Ends at an edge that already has a wall, which is the first one again when the ring closes.
    for (; next && faces_[next->face].walls[next->edge] == SOutlinePoint::none; next = next_boundary(*next)) {
        const int wall = add_wall(*next);
        link(last_wall, wall);
        last_wall = wall;
    }
    if (outline_[last_wall].to != outline_[first_wall].from) {
        warn("warning: The outline is not going around.");
    }
    if (!next) {
        warn("warning: The outline has run out.");
    }
    // Linked even when the ring stays open, so that prev and next are valid indices in every wall.
    link(last_wall, first_wall);
}

int walk_mesh_t::add_wall(edge_t at) {
    walk_face_t& face = faces_[at.face];
    SOutlinePoint wall{
        .face = at.face, .edge = at.edge, .from = face.corners[at.edge], .to = face.corners[(at.edge + 1) % 3]};
    wall.dir_next = math::normalize(level(wall.to - wall.from));
    wall.normal = {wall.dir_next.z, 0, -wall.dir_next.x};
    wall.angle = level_angle(wall.normal);
    outline_.push_back(wall);
    return face.walls[at.edge] = static_cast<int>(outline_.size()) - 1;
}

void walk_mesh_t::link(int previous, int wall) {
    SOutlinePoint& before = outline_[previous];
    SOutlinePoint& point = outline_[wall];
    before.next = wall;
    point.prev = previous;
    point.normal_in = before.normal;
    point.angle_in = before.angle;
    point.dir_back = -before.dir_next;
    // After a wall along x, one along -z has the normal (-1, 0, 0), and the cosine with dir_back
    // (-1, 0, 0) is 1: an inner corner. One along z gives -1: an outer corner.
    point.corner_cos = math::dot(point.normal, point.dir_back);
    // Equal normals give 1, which is cut to 0 for a straight wall. Opposite normals give -1, so a
    // tip counts as an outer corner.
    if (point.corner_cos == 0) {
        // The walls are in line: either they go straight on, or they are the two sides of a tip.
        point.corner_cos = std::min(math::dot(before.normal, point.normal), 0.0f);
    }
}

void walk_mesh_t::find_corner_walls() {
    std::map<std::array<std::uint32_t, 3>, int> wall_at;
    for (std::size_t wall = 0; wall < outline_.size(); ++wall) {
        // Where several walls start at one point, the last one added stays.
        wall_at[corner_key(outline_[wall].from)] = static_cast<int>(wall);
    }
    for (walk_face_t& face : faces_) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            if (const auto found = wall_at.find(corner_key(face.corners[corner])); found != wall_at.end()) {
                face.corner_walls[corner] = found->second;
            }
        }
    }
}

std::optional<walk_mesh_t::edge_t> walk_mesh_t::next_boundary(edge_t after) const {
    // The next edge of the same face starts where the given one ends. Each turn below keeps to
    // this: the edge looked at starts at the pivot.
    edge_t at{after.face, (after.edge + 1) % 3};
    const math::vec3_t pivot = faces_[at.face].corners[at.edge];
    // Around the edge's end, face by face. A fan cannot be longer than the mesh.
    for (std::size_t turned = 0; turned < faces_.size(); ++turned) {
        const int neighbour = faces_[at.face].neighbours[at.edge];
        if (neighbour == no_face) {
            return at;
        }
        const auto& corners = faces_[neighbour].corners;
        const auto shared = std::ranges::find(corners, pivot);
        // The pivot is matched by its exact position. Without a match the walk gives up, and
        // walk_outline logs that the outline has run out.
        if (shared == corners.end()) {
            break;
        }
        at = {neighbour, static_cast<int>(shared - corners.begin())};
    }
    return std::nullopt;
}

std::vector<int> walk_mesh_t::faces_near(int start, math::vec3_t centre, float reach) const {
    std::vector<int> found;
    std::unordered_set<int> seen;
    const auto consider = [&](int face) {
        // has_face drops the no_face of open edges, and an invalid start, which leaves the result
        // empty. Faces that fail the circle test are remembered too, so none is tested twice.
        if (has_face(face) && seen.insert(face).second &&
            math::length(level(faces_[face].box_centre - centre)) <= faces_[face].box_radius + reach) {
            found.push_back(face);
        }
    };
    consider(start);
    // The result is also the queue. It grows during the loop, hence the index instead of
    // iterators.
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::ranges::for_each(faces_[found[i]].neighbours, consider);
    }
    return found;
}
