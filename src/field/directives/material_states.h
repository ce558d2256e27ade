#pragma once

#include "field/directives/material_extend.h"
#include "platform/math/matrix.h"
#include "platform/os/result.h"

#include <span>

// Small operations that apply a material's settings.

/// Draws the material's faces under its depth and cull settings, twice where they or its blend mode ask for that.
/// The record's layer is its blend mode. Each flip turns round which faces count as the front.
void DrawSubsetWithStates(D3DMesh& container, const ModelMaterial& record, bool pass_flip, bool model_flip);

/// The texture matrix of a scrolling texture. A wave is also shrunk, by little when it is fine, and slightly turned.
[[nodiscard]] math::matrix_t MakeScrollMatrix(bool wave, math::vec2_t speed, bool fine, double seconds);

/// E_FAIL for a mesh without normals.
HRESULT SetVertexNormals(D3DMesh& container, std::span<const std::uint32_t> vertices, math::vec3_t normal);

/// The file name of the second path in the folder of the first.
[[nodiscard]] std::u16string MakeSiblingPath(std::u16string_view beside, std::u16string_view file);
