/*
 * Moves the vertices of a skinned mesh into a pose: for each vertex that has influences, blend()
 * adds up the bone matrices by weight, and deform() applies the sum to the vertex.
 */
#include "platform/xfile/skin.h"

namespace xfile {

namespace {

math::matrix_t blend(std::span<const influence_t> influences, std::span<const math::matrix_t> matrices) {
    math::matrix_t sum{{}};
    for (const influence_t& influence : influences) {
        const math::matrix_t& bone = matrices[influence.bone];
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                sum.m[row][column] += bone.m[row][column] * influence.weight;
            }
        }
    }
    return sum;
}

} // namespace

void deform(const skin_t& skin, std::span<const math::matrix_t> matrices, const mesh_t& source,
            std::span<vertex_t> target) {
    const bool has_normals = source.declaration.has(element_t::normal);
    const bool has_tangents = source.declaration.has(element_t::tangent) || source.declaration.has(element_t::binormal);
    for (std::size_t index = 0; index < source.vertices.size(); ++index) {
        vertex_t vertex = source.vertices[index];
        const std::uint32_t start = skin.starts[index];
        // With starts {0, 2, 2}, vertex 0 has influences 0 and 1, and vertex 1 has none. So starts
        // needs one entry more than there are vertices.
        if (const std::uint32_t count = skin.starts[index + 1] - start; count > 0) {
            const math::matrix_t carry = blend(std::span(skin.influences).subspan(start, count), matrices);
            // Vectors are rows, so the translation sits in row 3; transform_normal() leaves it
            // out.
            vertex.position = transform_normal(vertex.position, carry) + carry.row(3);
            if (has_normals) {
                // A blend of rotations can shorten a vector: half each of two bones turned 90
                // degrees apart may leave 0.71.
                vertex.normal = normalize(transform_normal(vertex.normal, carry));
            }
            if (has_tangents) {
                vertex.tangent = normalize(transform_normal(vertex.tangent, carry));
                vertex.binormal = normalize(transform_normal(vertex.binormal, carry));
            }
        }
        target[index] = vertex;
    }
}

} // namespace xfile
