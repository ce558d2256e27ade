#pragma once

#include "device/model/model_material.h"
#include "device/model/object.h"
#include "device/model/view_culling.h"
#include "platform/math/matrix.h"
#include "platform/os/result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct ModelLoadOptions {
    /// Fills the record of each material that has faces, when an object gets its first model. A failure fails the load.
    /// Without it every mask stays 0, and the model draws nothing.
    std::function<HRESULT(const ModelSubset&)> material_setup;
    /// Applies after the file's base matrix and before the placement.
    math::matrix_t initial_matrix;
    /// Takes a copy of an object that is loaded already, as is always done for an animated one.
    bool duplicate = false;
};

/// Where CModel::Visit goes after a step.
enum class model_visit_t { stop, descend, skip };

/// A placed instance of a D3DObject, which the 3D fields draw material by material. Main thread only.
///
/// Every live model is in one list, which the passes below go through. They pass over a model that is not loaded.
class CModel {
public:
    /// Called with `before` true ahead of a model's drawing, when true skips it, and with false after it.
    /// In a sorted pass it is called around each material, with that material's layer, order and mask.
    using render_hook_t = std::function<bool(CModel&, bool before, const ModelPass&)>;
    /// Called for each frame, then for each of its containers, and then for each of that container's records.
    using visitor_t = std::function<model_visit_t(D3DFrame&, D3DMesh*, ModelMaterial*)>;

    [[nodiscard]] static std::shared_ptr<CModel> Create();
    /// The live models, oldest first.
    [[nodiscard]] static std::vector<std::shared_ptr<CModel>> List();
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    /// Reuses the object that goes by the path's file name, if there is one. A failure leaves the model without any.
    HRESULT Load(std::u16string_view path, const ModelLoadOptions& options = {});
    [[nodiscard]] bool is_loaded() const { return object_ && object_->model_bounds; }
    [[nodiscard]] const std::shared_ptr<D3DObject>& object() const { return object_; }

    void SetMatrix(const math::matrix_t& placement);
    [[nodiscard]] const math::matrix_t& placement() const { return placement_; }
    [[nodiscard]] math::matrix_t world_matrix() const { return local_ * placement_; }

    /// Advances and poses the skeleton, has the meshes skinned, and calls the materials' update hooks.
    void Update(double seconds, void* context = nullptr);
    [[nodiscard]] double time() const { return time_; }

    /// Whether the bounds may show in the device holder's view, fog considered.
    [[nodiscard]] bool IsVisible() const;
    /// Draws this model's materials of one pass, if it is visible, but for those that lie wholly outside the view.
    HRESULT DrawLayer(const ModelPass& pass);
    /// Brings the object's frames to this model's place; other models may share them.
    void PlaceFrames();

    /// False when the visitor stopped it.
    bool Visit(const visitor_t& visitor);

    /// Finds the highest order on each layer anew, over all models, unless a layer_table_hold_t lives.
    static void UpdateLayerTable();

    /// Whether the passes draw it.
    bool drawn = true;
    /// Whether CModel_UpdateAll advances it.
    bool animated = true;
    /// Its time is the model clock's, whatever seconds Update() is given.
    bool follows_clock = false;
    /// Swaps the cull mode while it draws by layer, for a placement that mirrors.
    bool mirrored = false;
    /// Scales the model's time and the step of the update hooks, but not the skeleton's animation.
    double speed = 1;
    render_hook_t render_hook;

private:
    CModel() = default;

    [[nodiscard]] HRESULT BuildMaterialRecords(const ModelLoadOptions& options);
    [[nodiscard]] HRESULT draw_order(const ModelPass& pass, const std::optional<model_view_t>& view);

    std::shared_ptr<D3DObject> object_;
    math::matrix_t local_;
    math::matrix_t placement_;
    double time_ = 0;
};

/// Spares the layer table while many models load or go, and updates it when the last hold ends.
class layer_table_hold_t {
public:
    layer_table_hold_t();
    ~layer_table_hold_t();
    layer_table_hold_t(const layer_table_hold_t&) = delete;
    layer_table_hold_t& operator=(const layer_table_hold_t&) = delete;
};

/// The highest order that any model's material has on a layer, or -1 for none.
[[nodiscard]] int CModel_GetLayerMax(int layer);

/// One frame of the 3D fields: moves the model clock on, updates every animated model with the workers skinning
/// alongside, waits for them, and updates the layer table.
void CModel_UpdateAll(double seconds, void* context = nullptr);
[[nodiscard]] double model_clock();
void set_model_clock(double seconds);

/// Draws one pass of all drawn models: order by order, and within an order the oldest model first. Here and in the
/// sorted pass, a material that lies wholly outside the view is left out.
void CModel_DrawModels(const ModelPass& pass);

struct ModelDrawItem {
    /// The material's centre in view space.
    math::vec3_t position;
    CModel* model = nullptr;
    D3DFrame* frame = nullptr;
    D3DMesh* container = nullptr;
    ModelMaterial* record = nullptr;
};

struct ModelSortContext {
    /// Those of the order being drawn, farthest first.
    std::vector<ModelDrawItem> items;
    math::matrix_t view;
};

/// Draws one pass of all drawn models: order by order, and within an order by the depth of each material's centre.
void CModel_DrawSorted(bool back_to_front, const ModelPass& pass);
