#pragma once

#include "platform/math/bounds.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace xfile {

/// Every vertex has room for every element; its mesh says which are in use.
struct vertex_t {
    math::vec3_t position;
    math::vec3_t normal;
    /// 0xAARRGGBB
    std::uint32_t color = 0xffffffff;
    math::vec2_t uv0;
    math::vec2_t uv1;
    math::vec3_t tangent;
    math::vec3_t binormal;

    friend bool operator==(const vertex_t&, const vertex_t&) = default;
};

enum class element_t { position, normal, color, uv0, uv1, tangent, binormal };

/// The elements of vertex_t that a mesh uses. The position is always one of them.
class declaration_t {
public:
    [[nodiscard]] constexpr bool has(element_t element) const { return (bits_ & bit(element)) != 0; }
    constexpr void add(element_t element) { bits_ |= bit(element); }
    constexpr void add(declaration_t other) { bits_ |= other.bits_; }

    friend constexpr bool operator==(declaration_t, declaration_t) = default;

private:
    static constexpr unsigned bit(element_t element) { return 1u << static_cast<unsigned>(element); }

    unsigned bits_ = 1;
};

/// A run of faces of one material, and the run of vertices that only they use.
struct attribute_range_t {
    std::uint32_t attribute = 0;
    std::uint32_t first_face = 0;
    std::uint32_t face_count = 0;
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;

    friend bool operator==(const attribute_range_t&, const attribute_range_t&) = default;
};

/// Triangles in memory. Copying a mesh clones it; an element added to its declaration starts out white or zero.
struct mesh_t {
    declaration_t declaration;
    std::vector<vertex_t> vertices;
    /// Three to a face, clockwise seen from its front.
    std::vector<std::uint32_t> indices;
    /// In ascending order of attribute, at most one for each, and covering all faces.
    std::vector<attribute_range_t> ranges;

    [[nodiscard]] std::size_t face_count() const { return indices.size() / 3; }
    /// Null when no face has this attribute.
    [[nodiscard]] const attribute_range_t* find_range(std::uint32_t attribute) const;
    /// The indices of the faces that have this attribute.
    [[nodiscard]] std::span<const std::uint32_t> subset_indices(std::uint32_t attribute) const;

    friend bool operator==(const mesh_t&, const mesh_t&) = default;
};

inline constexpr std::uint32_t no_neighbour = 0xffffffff;

/// For each face, the faces across its edges 0-1, 1-2 and 2-0.
using adjacency_t = std::vector<std::array<std::uint32_t, 3>>;

/// Faces are neighbours when they run along an edge in opposite directions. Equal positions count as one point.
[[nodiscard]] adjacency_t generate_adjacency(const mesh_t& mesh);

/// Gives each vertex the mean normal of its faces, weighted by their angles there, and adds the element.
/// With adjacency, the normals are also smooth across edges whose vertices were split.
void compute_normals(mesh_t& mesh, const adjacency_t* adjacency = nullptr);

/// Sets each tangent along rising u and each binormal along rising v of uv0, both square to the normal, and adds the
/// elements. With wrap, an edge takes the shorter way round the texture. False without normals or uv0.
bool compute_tangents(mesh_t& mesh, bool wrap);

/// Where a ray first meets a face of one attribute, from either side, in lengths of the direction.
[[nodiscard]] std::optional<float> intersect_subset(const mesh_t& mesh, std::uint32_t attribute, math::vec3_t origin,
                                                    math::vec3_t direction);

} // namespace xfile
