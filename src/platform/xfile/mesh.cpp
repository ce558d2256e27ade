/*
 * Answers questions about a triangle mesh and fills in the elements that can be derived from it.
 * Most of the work goes corner by corner: a corner leads to its face by division by 3, and to the
 * edge that starts there by the corner after it. Adjacency matches edges by position, and
 * compute_normals can use it to share normals between split vertices. Tangents are built on the
 * normals, so these must be in place first.
 */
#include "platform/xfile/mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>

namespace xfile {

namespace {

using math::vec2_t;
using math::vec3_t;

/// A corner is a place in mesh_t::indices. This is the one after it in the same face.
std::size_t next_corner(std::size_t corner) {
    // Corner 4 leads to 5, and 5 back to 3.
    return corner % 3 == 2 ? corner - 2 : corner + 1;
}

/// For each vertex, the first vertex at the same position.
std::vector<std::uint32_t> first_at_position(const mesh_t& mesh) {
    std::map<std::array<std::uint32_t, 3>, std::uint32_t> seen;
    std::vector<std::uint32_t> first;
    for (const vertex_t& vertex : mesh.vertices) {
        // Adding zero turns -0 into 0.
        const auto key = std::bit_cast<std::array<std::uint32_t, 3>>(vertex.position + vec3_t{});
        // The size of the list is the index of the current vertex, and try_emplace keeps an entry
        // that is already there. Positions A, B, A give 0, 1, 0.
        first.push_back(seen.try_emplace(key, static_cast<std::uint32_t>(first.size())).first->second);
    }
    return first;
}

/// Sets of vertices that share one normal.
class smooth_groups_t {
public:
    explicit smooth_groups_t(std::size_t vertices) : leader_(vertices) { std::iota(leader_.begin(), leader_.end(), 0); }

    std::uint32_t of(std::uint32_t vertex) {
        while (leader_[vertex] != vertex) {
            // Each step also moves the vertex up to its leader's leader, which shortens the chain
            // for later calls. A group's leader is the one vertex that leads itself.
            vertex = leader_[vertex] = leader_[leader_[vertex]];
        }
        return vertex;
    }

    void join_neighbours(const mesh_t& mesh, const adjacency_t& adjacency) {
        // Only the vertex where an edge starts is joined here. The neighbour runs along the edge
        // the other way, so its own corner joins the vertices at the other end.
        for (std::size_t corner = 0; corner < std::min(mesh.indices.size(), 3 * adjacency.size()); ++corner) {
            const std::size_t neighbour = adjacency[corner / 3][corner % 3];
            // This also catches no_neighbour, which is larger than any face number.
            if (neighbour >= mesh.face_count()) {
                continue;
            }
            const std::uint32_t vertex = mesh.indices[corner];
            for (const std::uint32_t other : std::span(mesh.indices).subspan(3 * neighbour, 3)) {
                if (mesh.vertices[other].position == mesh.vertices[vertex].position) {
                    const std::uint32_t joined = of(other);
                    leader_[of(vertex)] = joined;
                }
            }
        }
    }

private:
    std::vector<std::uint32_t> leader_;
};

/// A corner with the two edges that leave it.
struct wedge_t {
    // Keeps references into mesh.vertices, so the vector must not grow while a wedge lives.
    wedge_t(const mesh_t& mesh, std::size_t corner)
        : tip(mesh.vertices[mesh.indices[corner]]), first(mesh.vertices[mesh.indices[next_corner(corner)]]),
          second(mesh.vertices[mesh.indices[next_corner(next_corner(corner))]]), edge1(first.position - tip.position),
          edge2(second.position - tip.position) {}

    // Needs no unit edges and gives 0 to pi; a collapsed edge gives 0, so its corner has no
    // weight.
    [[nodiscard]] float angle() const { return std::atan2(length(cross(edge1, edge2)), dot(edge1, edge2)); }

    const vertex_t& tip;
    const vertex_t& first;
    const vertex_t& second;
    vec3_t edge1;
    vec3_t edge2;
};

float signed_area(vec2_t a, vec2_t b) {
    // The sign tells the turn from a to b: (1, 0) and (0, 1) give 1, swapped they give -1.
    return a.x * b.y - a.y * b.x;
}

vec2_t shorter_way(vec2_t step) {
    // A step of 0.9 becomes -0.1, since going back over the texture's border is shorter.
    return {step.x - std::nearbyint(step.x), step.y - std::nearbyint(step.y)};
}

vec3_t square_to(vec3_t normal, vec3_t direction) {
    const vec3_t unit = normalize(normal);
    return normalize(direction - unit * dot(unit, direction));
}

} // namespace

const attribute_range_t* mesh_t::find_range(std::uint32_t attribute) const {
    // The binary search relies on ranges being in ascending order of attribute.
    const auto range = std::ranges::lower_bound(ranges, attribute, {}, &attribute_range_t::attribute);
    return range != ranges.end() && range->attribute == attribute ? &*range : nullptr;
}

std::span<const std::uint32_t> mesh_t::subset_indices(std::uint32_t attribute) const {
    const attribute_range_t* range = find_range(attribute);
    if (!range) {
        return {};
    }
    return std::span(indices).subspan(std::size_t{3} * range->first_face, std::size_t{3} * range->face_count);
}

adjacency_t generate_adjacency(const mesh_t& mesh) {
    const std::vector<std::uint32_t> point = first_at_position(mesh);
    adjacency_t adjacency(mesh.face_count(), {no_neighbour, no_neighbour, no_neighbour});
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> open_edges;
    for (std::size_t corner = 0; corner < mesh.indices.size(); ++corner) {
        const std::uint32_t from = point[mesh.indices[corner]];
        const std::uint32_t to = point[mesh.indices[next_corner(corner)]];
        const std::uint32_t apex = point[mesh.indices[next_corner(next_corner(corner))]];
        // A face with two corners at one point could run along an edge both ways and become its
        // own neighbour.
        if (from == to || from == apex || to == apex) {
            continue;
        }
        // Taking the twin out leaves each edge with one partner at most; a third face there opens
        // the edge anew. For faces (0, 1, 2) and (2, 1, 3), corner 3 runs 2 to 1 and finds corner
        // 1, so face 0 gets neighbour 1 across its edge 1-2, and face 1 gets neighbour 0 across
        // its edge 0-1.
        if (const auto twin = open_edges.extract({to, from})) {
            adjacency[corner / 3][corner % 3] = static_cast<std::uint32_t>(twin.mapped() / 3);
            adjacency[twin.mapped() / 3][twin.mapped() % 3] = static_cast<std::uint32_t>(corner / 3);
        } else {
            open_edges.try_emplace({from, to}, corner);
        }
    }
    return adjacency;
}

void compute_normals(mesh_t& mesh, const adjacency_t* adjacency) {
    smooth_groups_t groups(mesh.vertices.size());
    if (adjacency) {
        groups.join_neighbours(mesh, *adjacency);
    }
    std::vector<vec3_t> sums(mesh.vertices.size());
    for (std::size_t corner = 0; corner < mesh.indices.size(); ++corner) {
        const wedge_t wedge(mesh, corner);
        // The angle makes the result independent of how a flat side is cut: two triangles with 45
        // degrees each at a vertex count as much as one with 90. Only the leader's sum is filled,
        // and the next loop hands it to the whole group.
        sums[groups.of(mesh.indices[corner])] += normalize(cross(wedge.edge1, wedge.edge2)) * wedge.angle();
    }
    for (std::uint32_t index = 0; index < mesh.vertices.size(); ++index) {
        mesh.vertices[index].normal = normalize(sums[groups.of(index)]);
    }
    mesh.declaration.add(element_t::normal);
}

bool compute_tangents(mesh_t& mesh, bool wrap) {
    if (!mesh.declaration.has(element_t::normal) || !mesh.declaration.has(element_t::uv0)) {
        return false;
    }
    std::vector<vec3_t> along_u(mesh.vertices.size());
    std::vector<vec3_t> along_v(mesh.vertices.size());
    for (std::size_t corner = 0; corner < mesh.indices.size(); ++corner) {
        const wedge_t wedge(mesh, corner);
        vec2_t step1 = wedge.first.uv0 - wedge.tip.uv0;
        vec2_t step2 = wedge.second.uv0 - wedge.tip.uv0;
        // A face that spans the whole texture would wrap to nothing.
        if (wrap && signed_area(shorter_way(step1), shorter_way(step2)) != 0) {
            step1 = shorter_way(step1);
            step2 = shorter_way(step2);
        }
        // The two sums below solve edge = step.x * tangent + step.y * binormal for both edges,
        // leaving out the division by the area. Only its sign matters after normalize, and the
        // weight carries it, so that a mirrored texture still gets tangents towards rising u.
        const float weight = std::copysign(wedge.angle(), signed_area(step1, step2));
        along_u[mesh.indices[corner]] += normalize(wedge.edge1 * step2.y - wedge.edge2 * step1.y) * weight;
        along_v[mesh.indices[corner]] += normalize(wedge.edge2 * step1.x - wedge.edge1 * step2.x) * weight;
    }
    for (std::size_t index = 0; index < mesh.vertices.size(); ++index) {
        vertex_t& vertex = mesh.vertices[index];
        // The sums are kept for each vertex alone, without the groups that compute_normals uses.
        vertex.tangent = square_to(vertex.normal, along_u[index]);
        vertex.binormal = square_to(vertex.normal, along_v[index]);
    }
    mesh.declaration.add(element_t::tangent);
    mesh.declaration.add(element_t::binormal);
    return true;
}

std::optional<float> intersect_subset(const mesh_t& mesh, std::uint32_t attribute, vec3_t origin, vec3_t direction) {
    const std::span<const std::uint32_t> indices = mesh.subset_indices(attribute);
    const auto position = [&](std::size_t corner) { return mesh.vertices[indices[corner]].position; };
    std::optional<float> nearest;
    for (std::size_t corner = 0; corner < indices.size(); corner += 3) {
        const std::optional<float> hit =
            math::ray_meets_triangle(origin, direction, position(corner), position(corner + 1), position(corner + 2));
        // Of two hits at the same distance the earlier face stays.
        if (hit && (!nearest || *hit < *nearest)) {
            nearest = hit;
        }
    }
    return nearest;
}

} // namespace xfile
