#pragma once

#include "device/model/mesh.h"
#include "platform/math/matrix.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A node of an object's hierarchy. Bones and animations point into the tree, so it keeps its shape once loaded.
struct D3DFrame {
    std::string name;
    /// From this frame's space to its parent's.
    math::matrix_t transform;
    /// From this frame's space to the world, as of the last D3DFrame_UpdateMatrices().
    math::matrix_t combined;
    std::vector<std::unique_ptr<D3DMesh>> containers;
    std::vector<D3DFrame> children;
};

/// Visits a frame and all below it until the visitor gives false, and tells whether it got through.
///
/// After a frame come its later siblings, each with all below it, and only then its children. This is the order of
/// drawing, which translucent models are built for.
bool D3DFrame_Walk(D3DFrame& root, const std::function<bool(D3DFrame&)>& visit);
bool D3DFrame_ForEachMesh(D3DFrame& root, const D3DMeshVisitor& visit);

/// The first frame of exactly this name, or null.
[[nodiscard]] D3DFrame* D3DFrame_Find(D3DFrame& root, std::string_view name);
/// The first frame whose name ends so, in any case, or null.
[[nodiscard]] D3DFrame* D3DFrame_FindBySuffix(D3DFrame& root, std::string_view suffix);

void D3DFrame_UpdateMatrices(D3DFrame& frame, const math::matrix_t& parent);

/// The bones of the copy's containers are not linked.
[[nodiscard]] D3DFrame D3DFrame_Clone(const D3DFrame& frame);
