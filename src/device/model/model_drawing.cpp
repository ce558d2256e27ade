/*
 * Draws one pass over the models in either of two ways: model by model, or with the materials of
 * one order pooled and sorted by view depth. Both split a pass for all orders into one run per
 * order, since a material is matched by its exact order. Models can share an object, so its frames
 * are brought to a model's place before that model's materials are tested or drawn. Queued
 * skinning is finished ahead of the drawing, which render hooks enclose and can skip.
 */
#include "device/model/model.h"

#include "device/d3d/app.h"
#include "device/model/skinning.h"
#include "device/model/view_culling.h"
#include "platform/math/projection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The order must match exactly, so for_each_order() has to replace all_model_orders first. A pass
// mask of 6 takes a record mask of 4, but not 1 or 0.
bool takes(const ModelPass& pass, const ModelMaterial& record) {
    return record.layer == pass.layer && record.order == pass.order && (record.mask & pass.mask) != 0 &&
           !record.vertices.empty();
}

/// Runs a pass for its one order, or for each from 0 to the highest, until one fails.
template <class Draw>
HRESULT for_each_order(ModelPass pass, int highest, Draw draw) {
    if (pass.layer < 0 || pass.layer >= model_layer_count) {
        return S_OK;
    }
    // A single order is not held against `highest`, so it is drawn even if negative.
    if (pass.order != all_model_orders) {
        return draw(pass);
    }
    HRESULT result = S_OK;
    // With `highest` 2 the orders are 0, 1 and 2; with -1 there are none. The test against
    // all_model_orders stops the loop before the increment could overflow.
    for (pass.order = 0; pass.order <= highest && pass.order != all_model_orders && SUCCEEDED(result); ++pass.order) {
        result = draw(pass);
    }
    return result;
}

HRESULT draw_subset(const ModelSubset& subset, const ModelPass& pass) {
    // A material its hook has drawn counts as S_OK, so a hook cannot end the pass through this
    // result.
    const bool drawn_by_hook = subset.record.draw_hook && subset.record.draw_hook(subset, pass);
    return drawn_by_hook ? S_OK : subset.container.DrawMaterial(subset.record.index);
}

/// Tells which materials of one container lie wholly outside the view. A skinned container's bones move its faces
/// away from the bounds it was loaded with, so all of its materials are drawn.
class container_cull_t {
public:
    // Keeps references and a pointer into `view`, so all three must outlive it. A null view_ means
    // that nothing is left out.
    container_cull_t(const D3DFrame& frame, const D3DMesh& container, const std::optional<model_view_t>& view)
        : frame_(frame), container_(container), view_(container.is_skinned() ? nullptr
                                                      : view                 ? &*view
                                                                             : nullptr) {}

    [[nodiscard]] bool leaves_out(const ModelMaterial& record) {
        if (!view_) {
            return false;
        }
        // Worked out for the first material tested and kept for the container's others, so the
        // frames must be in place by then. Callers ask takes() first, which spares containers
        // without a matching material the product.
        if (!to_clip_) {
            to_clip_ = container_.WorldMatrix(frame_) * view_->world_to_clip;
        }
        return lies_outside(record.bounds, *to_clip_, *view_);
    }

private:
    const D3DFrame& frame_;
    const D3DMesh& container_;
    const model_view_t* view_;
    std::optional<math::matrix_t> to_clip_;
};

/// The view that the pass tests against, or none when nothing is left out.
std::optional<model_view_t> culling_view() {
    return CModel_Culling() ? std::optional(current_model_view()) : std::nullopt;
}

bool call_render_hook(CModel& model, bool before, const ModelPass& pass) {
    return model.render_hook && model.render_hook(model, before, pass);
}

// A mirroring placement reverses the winding of the faces, so the opposite cull mode keeps the
// same sides showing. Modes other than the two windings, such as D3DCULL_NONE, stay as they are.
class mirror_guard_t {
public:
    explicit mirror_guard_t(bool mirrored) {
        if (mirrored) {
            saved_ = D3D_Device().render_state(D3DRS_CULLMODE);
            if (saved_ == D3DCULL_CW || saved_ == D3DCULL_CCW) {
                D3D_Device().set_render_state(D3DRS_CULLMODE, saved_ == D3DCULL_CW ? D3DCULL_CCW : D3DCULL_CW);
            }
        }
    }

    ~mirror_guard_t() {
        if (saved_) {
            D3D_Device().set_render_state(D3DRS_CULLMODE, *saved_);
        }
    }

    mirror_guard_t(const mirror_guard_t&) = delete;
    mirror_guard_t& operator=(const mirror_guard_t&) = delete;

private:
    std::optional<std::uint32_t> saved_;
};

// The model must be loaded. The items hold bare pointers, so the caller has to keep the models
// alive until they are drawn.
void collect_items(CModel& model, const ModelPass& pass, const std::optional<model_view_t>& view,
                   ModelSortContext& sort) {
    model.PlaceFrames();
    model.object()->ForEachMesh([&](D3DFrame& frame, D3DMesh& container) {
        container_cull_t cull(frame, container, view);
        for (ModelMaterial& record : container.records) {
            if (takes(pass, record) && !cull.leaves_out(record)) {
                // Taken now, because another model sharing the object may move these frames before
                // the items are drawn.
                const math::vec3_t position = transform_coord(record.center, container.WorldMatrix(frame) * sort.view);
                sort.items.push_back({position, &model, &frame, &container, &record});
            }
        }
        return true;
    });
}

/// A depth that is no number would upset the sort.
float depth_of(const ModelDrawItem& item) {
    // NaN compares false with everything, which breaks the ordering that the sort requires. Such
    // an item sorts as depth 0.
    return std::isnan(item.position.z) ? 0 : item.position.z;
}

HRESULT draw_items(const ModelSortContext& sort, bool back_to_front, ModelPass pass) {
    pass.sort = &sort;
    const CModel* placed = nullptr;
    HRESULT result = S_OK;
    for (std::size_t done = 0; done < sort.items.size() && SUCCEEDED(result); ++done) {
        // The items lie farthest first. Of three, back to front draws 0, 1, 2 and front to back 2,
        // 1, 0, which also reverses items of equal depth.
        const ModelDrawItem& item = sort.items[back_to_front ? done : sort.items.size() - 1 - done];
        // Neighbouring items can belong to models that share an object, so the frames are placed
        // again whenever the model changes.
        if (std::exchange(placed, item.model) != item.model) {
            item.model->PlaceFrames();
        }
        item.container->SetWorldTransform(*item.frame);

        const ModelPass own{item.record->layer, item.record->order, item.record->mask, pass.context, &sort};
        // A material that the hook skips gets no closing call either.
        if (!call_render_hook(*item.model, true, own)) {
            result = draw_subset({*item.model, *item.frame, *item.container, *item.record}, pass);
            call_render_hook(*item.model, false, own);
        }
    }
    return result;
}

} // namespace

bool CModel::IsVisible() const {
    if (!is_loaded()) {
        return false;
    }
    const D3DApp& app = D3D_App();
    const gfx::device_t& device = D3D_Device();
    const float near_z = app.kept.perspective.near_z;
    const float far_z = app.kept.perspective.far_z;
    const float radius = object_->model_bounds->radius;
    const math::vec3_t center = transform_coord(object_->model_bounds->center, world_matrix() * app.kept.view);

    const float front = center.z - radius;
    const bool lost_in_fog = device.render_state(D3DRS_FOGENABLE) && front > device.render_state_float(D3DRS_FOGEND);
    // With near 1, far 100 and radius 10, a centre at depth 105 passes, as its front is at 95, but
    // one at -12 fails, as its back is at -2.
    if (center.z + radius < near_z || front > far_z || lost_in_fog) {
        return false;
    }

    const auto on_screen = [&](float x, float y, float depth) {
        // The depth is held between the near and far planes, because a sphere around the camera
        // has its front behind the eye, where projecting gives no usable position.
        return project({x, y, std::min(std::max(depth, near_z), far_z)}, app.kept.viewport, app.kept.projection);
    };
    // The margin grows as the camera looks up or down.
    const float reach = radius * (1 + std::abs(app.view_data.forward.y) / 2);
    // A reflection is projected upside down, and its margin must not shrink for that.
    const math::vec3_t margin = on_screen(reach, -std::copysign(reach, app.kept.projection.m[1][1]), front);
    // The margin is a projected position, not a length, so it includes the offset of the screen's
    // centre. On a screen 800 wide with its centre at 400, a reach of 50 pixels gives 450, and
    // spot.x may lie between -450 and 1250.
    const math::vec3_t spot = on_screen(center.x, center.y, center.z);
    const math::extent_t screen = device.back_buffer().size();
    return -margin.x < spot.x && spot.x < static_cast<float>(screen.width) + margin.x && -margin.y < spot.y &&
           spot.y < static_cast<float>(screen.height) + margin.y;
}

HRESULT CModel::DrawLayer(const ModelPass& pass) {
    if (!IsVisible()) {
        return S_OK;
    }
    PlaceFrames();
    D3DMesh_RunSkinning();
    // Runs before the cull mode is swapped, so a mode that the hook sets is the one that gets
    // mirrored and later restored. Returning here also leaves out the closing call.
    if (call_render_hook(*this, true, pass)) {
        return S_OK;
    }
    const mirror_guard_t mirror(mirrored);
    // A negative layer becomes a huge unsigned number, so the one comparison below guards the
    // array at both ends.
    const auto layer = static_cast<std::size_t>(pass.layer);
    const int highest = layer < model_layer_count ? object_->model_bounds->layer_maxima[layer] : -1;
    const std::optional<model_view_t> view = culling_view();
    const HRESULT result =
        for_each_order(pass, highest, [this, &view](const ModelPass& one) { return draw_order(one, view); });
    // Called after a failure too, so that a hook can undo what it set up.
    call_render_hook(*this, false, pass);
    return result;
}

HRESULT CModel::draw_order(const ModelPass& pass, const std::optional<model_view_t>& view) {
    HRESULT result = S_OK;
    object_->ForEachMesh([&](D3DFrame& frame, D3DMesh& container) {
        bool placed = false;
        container_cull_t cull(frame, container, view);
        for (ModelMaterial& record : container.records) {
            if (SUCCEEDED(result) && takes(pass, record) && !cull.leaves_out(record)) {
                // The world transform is set once per container, and not at all when none of its
                // materials is drawn.
                if (!std::exchange(placed, true)) {
                    container.SetWorldTransform(frame);
                }
                result = draw_subset({*this, frame, container, record}, pass);
            }
        }
        return SUCCEEDED(result);
    });
    return result;
}

namespace {

/// Whether a pass of every order meets no material: then it goes through none of its orders.
bool draws_nothing(const ModelPass& pass) {
    return pass.order == all_model_orders && CModel_GetLayerMax(pass.layer) < 0;
}

} // namespace

void CModel_DrawModels(const ModelPass& pass) {
    if (draws_nothing(pass)) {
        return;
    }
    const std::vector<std::shared_ptr<CModel>> models = CModel::List();
    // Each order goes through all models before the next begins. DrawLayer() therefore gets one
    // order at a time, and a model's render hook is called anew for each.
    for_each_order(pass, CModel_GetLayerMax(pass.layer), [&models](const ModelPass& one) {
        for (const std::shared_ptr<CModel>& model : models) {
            if (model->drawn) {
                model->DrawLayer(one);
            }
        }
        // A model that fails does not keep the others, or the later orders, from being drawn.
        return S_OK;
    });
}

void CModel_DrawSorted(bool back_to_front, const ModelPass& pass) {
    D3DMesh_RunSkinning();
    if (draws_nothing(pass)) {
        return;
    }
    const std::vector<std::shared_ptr<CModel>> models = CModel::List();
    ModelSortContext sort{.view = D3D_Device().transform(D3DTS_VIEW)};
    const std::optional<model_view_t> view = culling_view();
    for_each_order(pass, CModel_GetLayerMax(pass.layer), [&](const ModelPass& one) {
        sort.items.clear();
        for (const std::shared_ptr<CModel>& model : models) {
            if (model->drawn && model->IsVisible()) {
                collect_items(*model, one, view, sort);
            }
        }
        // Farthest first; equal depths keep the order of collection, with the oldest model ahead.
        std::ranges::stable_sort(sort.items, std::greater{}, depth_of);
        // Unlike in CModel_DrawModels, a failure here ends the remaining orders.
        return draw_items(sort, back_to_front, one);
    });
}
