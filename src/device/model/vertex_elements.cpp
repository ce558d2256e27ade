/*
 * Translates between the device's way of naming a vertex element, by usage and usage index, and
 * the flags of an xfile declaration. One table ties the two together, and every function here
 * works from it, so a new element needs a single new row. Offsets refer to the full vertex_t, so
 * they do not depend on which other elements a mesh uses.
 */
#include "device/model/vertex_elements.h"

#include <cstddef>

namespace {

using xfile::element_t;
using xfile::vertex_t;

struct field_t {
    // The last member stays null for elements that are not three-component vectors, which is how
    // D3D_ReadVertexVectors tells them apart.
    element_t element;
    gfx::vertex_element_t layout;
    math::vec3_t vertex_t::*vector = nullptr;
};

constexpr field_t fields[] = {
    {element_t::position,
     {offsetof(vertex_t, position), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
     &vertex_t::position},
    {element_t::normal, {offsetof(vertex_t, normal), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL}, &vertex_t::normal},
    {element_t::color, {offsetof(vertex_t, color), D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR}},
    {element_t::uv0, {offsetof(vertex_t, uv0), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}},
    {element_t::uv1, {offsetof(vertex_t, uv1), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1}},
    {element_t::tangent, {offsetof(vertex_t, tangent), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT}, &vertex_t::tangent},
    {element_t::binormal,
     {offsetof(vertex_t, binormal), D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BINORMAL},
     &vertex_t::binormal},
};

const field_t* find_field(D3DDECLUSAGE usage, unsigned usage_index) {
    for (const field_t& field : fields) {
        if (field.layout.usage == usage && field.layout.usage_index == usage_index) {
            return &field;
        }
    }
    return nullptr;
}

} // namespace

gfx::vertex_declaration_t D3D_VertexDeclaration(xfile::declaration_t declaration) {
    gfx::vertex_declaration_t elements;
    // Elements come out in table order, whatever the order in which they were added to the
    // declaration.
    for (const field_t& field : fields) {
        if (declaration.has(field.element)) {
            elements.push_back(field.layout);
        }
    }
    return elements;
}

int D3D_FindVertexElement(const xfile::mesh_t& mesh, D3DDECLUSAGE usage, unsigned usage_index) {
    const field_t* field = find_field(usage, usage_index);
    return field && mesh.declaration.has(field->element) ? field->layout.offset : -1;
}

bool D3D_AddVertexElement(xfile::declaration_t& declaration, D3DDECLUSAGE usage, unsigned usage_index) {
    const field_t* field = find_field(usage, usage_index);
    if (field) {
        declaration.add(field->element);
    }
    return field != nullptr;
}

std::optional<std::vector<math::vec3_t>> D3D_ReadVertexVectors(const xfile::mesh_t& mesh, D3DDECLUSAGE usage) {
    const field_t* field = find_field(usage, 0);
    // Texture coordinates are found in the table but have no vector member, so they end here like
    // an absent element. A mesh that has the element but no vertices gives an empty list instead.
    if (!field || !field->vector || !mesh.declaration.has(field->element)) {
        return std::nullopt;
    }
    std::vector<math::vec3_t> vectors;
    vectors.reserve(mesh.vertices.size());
    for (const vertex_t& vertex : mesh.vertices) {
        vectors.push_back(vertex.*field->vector);
    }
    return vectors;
}
