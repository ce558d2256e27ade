#pragma once

#include "platform/math/bounds.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CModel;
class D3DMesh;
struct D3DFrame;
struct ModelMaterial;
struct ModelSortContext;

inline constexpr int model_layer_count = 32;
inline constexpr int all_model_orders = std::numeric_limits<int>::max();

/// The materials that a draw pass takes, and what its hooks are told.
struct ModelPass {
    int layer = 0;
    int order = all_model_orders;
    std::uint32_t mask = 0xffffffff;
    /// The caller's own, handed through unread.
    void* context = nullptr;
    /// Set for the hooks of CModel_DrawSorted.
    const ModelSortContext* sort = nullptr;
};

/// One material of one model, as hooks receive it.
struct ModelSubset {
    CModel& model;
    D3DFrame& frame;
    D3DMesh& container;
    ModelMaterial& record;
};

/// The base of what a material-setup hook keeps with a material.
struct _SMaterialExtend {
    virtual ~_SMaterialExtend() = default;
};

/// How one material of a mesh is animated and drawn. All models of an object share it.
struct ModelMaterial {
    std::uint32_t index = 0;
    /// The vertices that its faces use, ascending. Without any, the material is never updated or drawn.
    std::vector<std::uint32_t> vertices;
    /// The middle of the box around them, in the mesh's space.
    math::vec3_t center;
    /// The box around them, in the mesh's space, by which the passes leave out a material that lies wholly outside
    /// the view. A setup hook whose drawing moves the faces elsewhere widens it to hold them wherever they go.
    math::box_t bounds;

    // The rest is for the material-setup hook to fill.

    /// Below model_layer_count, or the material is never drawn.
    int layer = 1;
    int order = 0;
    /// It is drawn in passes whose mask shares a bit with this.
    std::uint32_t mask = 0;
    /// Gets the context given to CModel::Update, and the step in seconds times the model's speed.
    std::function<void(const ModelSubset&, void* context, double step)> update_hook;
    /// True when it has drawn the material itself.
    std::function<bool(const ModelSubset&, const ModelPass&)> draw_hook;
    math::vec3_t hook_vector;
    std::unique_ptr<_SMaterialExtend> extension;
};
