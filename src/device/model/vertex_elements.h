#pragma once

// The elements of a mesh's vertices, by the names that the device gives them.

#include "platform/graphics/vertex_format.h"
#include "platform/math/vector.h"
#include "platform/xfile/mesh.h"

#include <optional>
#include <vector>

/// The elements in use, with their offsets in xfile::vertex_t.
[[nodiscard]] gfx::vertex_declaration_t D3D_VertexDeclaration(xfile::declaration_t declaration);

/// The element's offset in a vertex, or -1 when the mesh does not use it.
[[nodiscard]] int D3D_FindVertexElement(const xfile::mesh_t& mesh, D3DDECLUSAGE usage, unsigned usage_index = 0);

/// Changes nothing when the element is there already. False for one that vertices have no room for.
bool D3D_AddVertexElement(xfile::declaration_t& declaration, D3DDECLUSAGE usage, unsigned usage_index = 0);

/// The position, normal, tangent or binormal of every vertex. Nothing when the mesh does not use it.
[[nodiscard]] std::optional<std::vector<math::vec3_t>> D3D_ReadVertexVectors(const xfile::mesh_t& mesh,
                                                                             D3DDECLUSAGE usage);
