#pragma once

#include "platform/math/matrix.h"
#include "platform/xfile/mesh.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace xfile {

struct bone_t {
    /// The name of the frame that moves it.
    std::string name;
    /// From the mesh's space to the bone's, in the pose that the mesh was modelled in.
    math::matrix_t offset;
};

struct influence_t {
    std::uint32_t bone = 0;
    float weight = 0;
};

/// How the vertices of a mesh follow its bones.
struct skin_t {
    std::vector<bone_t> bones;
    std::vector<influence_t> influences;
    /// Vertex v has the influences from starts[v] up to starts[v + 1].
    std::vector<std::uint32_t> starts;
};

/// Writes the source's vertices as the bones carry them; there is one matrix for each bone, its offset times the
/// matrix of its frame. Directions come out with length 1. A vertex that no bone holds is copied as it is.
/// Touches nothing but `target`, so any thread may call it.
void deform(const skin_t& skin, std::span<const math::matrix_t> matrices, const mesh_t& source,
            std::span<vertex_t> target);

} // namespace xfile
