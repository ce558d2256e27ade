/*
 * Loads models, advances them with a shared clock and keeps a table of the highest draw order in
 * use on each layer. A load finds or creates the object, builds its material records once and
 * marks that by setting its bounds. An update then moves the animation, places the frames, queues
 * skinning and calls the hooks of the records. A global list of weak pointers lets updates and the
 * table reach the living models. Loading, destroying and releasing the last hold rebuild the
 * table, unless a hold is still open.
 */
#include "device/model/model.h"

#include "device/model/geometry.h"
#include "device/model/skinning.h"
#include "platform/os/path.h"

#include <algorithm>
#include <utility>

namespace {

using layer_maxima_t = std::array<int, model_layer_count>;

// -1 stands for a layer without records, so an order of 0 can still be told from none.
constexpr layer_maxima_t no_layers = [] {
    layer_maxima_t maxima{};
    maxima.fill(-1);
    return maxima;
}();

layer_maxima_t layer_table = no_layers;
int layer_table_holds = 0;
double clock_seconds = 0;

/// Never destroyed, so that a model may outlive main().
std::vector<std::weak_ptr<CModel>>& model_list() {
    static auto& list = *new std::vector<std::weak_ptr<CModel>>;
    return list;
}

bool is_layer(int layer) {
    return layer >= 0 && layer < model_layer_count;
}

layer_maxima_t find_layer_maxima(const D3DObject& object) {
    layer_maxima_t maxima = no_layers;
    object.ForEachMesh([&maxima](D3DFrame&, D3DMesh& container) {
        for (const ModelMaterial& record : container.records) {
            // The layer is used as an array index below, so records with a layer out of range are
            // left out.
            if (is_layer(record.layer)) {
                maxima[record.layer] = std::max(maxima[record.layer], record.order);
            }
        }
        return true;
    });
    return maxima;
}

HRESULT obtain_object(std::u16string_view path, bool duplicate, std::shared_ptr<D3DObject>& object) {
    object = D3DObject::FindFirstByName(os::file_name(path));
    if (!object) {
        return D3DObject::Create(path, object);
    }
    // Animation moves an object's frames, so an animated object is duplicated instead of shared.
    // An object without animation is shared unless the caller asks for a duplicate.
    if (duplicate || object->has_animation()) {
        object = object->Duplicate();
        if (!object) {
            return E_FAIL;
        }
        // The duplicate starts without an event hook, so its events do not reach the holder of the
        // first object.
        object->event_hook = nullptr;
    }
    return S_OK;
}

math::vec3_t middle_of(const math::box_t& box) {
    return (box.min + box.max) / 2;
}

} // namespace

std::shared_ptr<CModel> CModel::Create() {
    std::shared_ptr<CModel> model(new CModel);
    model_list().push_back(model);
    return model;
}

// The strong pointers keep the models alive while a caller loops, and hooks may create or drop
// models without disturbing that loop.
std::vector<std::shared_ptr<CModel>> CModel::List() {
    std::vector<std::shared_ptr<CModel>> models;
    models.reserve(model_list().size());
    for (const std::weak_ptr<CModel>& entry : model_list()) {
        if (std::shared_ptr<CModel> model = entry.lock()) {
            models.push_back(std::move(model));
        }
    }
    return models;
}

CModel::~CModel() {
    // By the time the last shared pointer runs this destructor, the model's own entry has expired,
    // so this removes it too.
    std::erase_if(model_list(), [](const std::weak_ptr<CModel>& entry) { return entry.expired(); });
    UpdateLayerTable();
}

HRESULT CModel::Load(std::u16string_view path, const ModelLoadOptions& options) {
    object_.reset();
    D3DMesh_RunSkinning();
    HRESULT result = obtain_object(path, options.duplicate, object_);
    if (SUCCEEDED(result)) {
        local_ = object_->base_matrix() * options.initial_matrix;
        // Bounds are set only after all records were built, so an object that has them is reused
        // as it is, and material_setup is not called for it again.
        result = object_->model_bounds ? S_OK : BuildMaterialRecords(options);
    }
    if (FAILED(result)) {
        object_.reset();
    }
    UpdateLayerTable();
    return result;
}

HRESULT CModel::BuildMaterialRecords(const ModelLoadOptions& options) {
    object_->AdvanceAnimation(0);
    // Placed by the identity, the frames give bounds in the object's own space, whatever the
    // model's placement.
    object_->PlaceFrames({});

    math::box_t box;
    HRESULT result = S_OK;
    object_->ForEachMesh([&](D3DFrame& frame, D3DMesh& container) {
        container.SetWorldTransform(frame);
        container.SkinNow();
        // Measured after SkinNow(), because the vertices of a skinned mesh are placed by its bones
        // and its world matrix is the identity.
        box.add(ComputeMeshBounds(container.mesh(), container.WorldMatrix(frame)));

        container.records = std::vector<ModelMaterial>(container.materials().size());
        for (std::uint32_t index = 0; index < container.records.size() && SUCCEEDED(result); ++index) {
            ModelMaterial& record = container.records[index];
            record.index = index;
            // A record's index is both its material and its attribute. One whose attribute uses no
            // vertices keeps its place but gets no setup, and Update() passes it over.
            record.vertices = SubsetVertexIndices(container, index);
            if (!record.vertices.empty()) {
                record.bounds = ComputeSubsetBounds(container, record.vertices);
                record.center = middle_of(record.bounds);
                result = options.material_setup ? options.material_setup({*this, frame, container, record}) : S_OK;
            }
        }
        return SUCCEEDED(result);
    });

    if (SUCCEEDED(result)) {
        // Half the box's diagonal: from (0, 0, 0) to (2, 4, 4) the diagonal is 6, so the radius is
        // 3 around (1, 2, 2).
        const float radius = box.empty() ? 0 : length(box.max - box.min) / 2;
        object_->model_bounds = {box, middle_of(box), radius, find_layer_maxima(*object_)};
    }
    return result;
}

void CModel::SetMatrix(const math::matrix_t& placement) {
    placement_ = placement;
    if (object_) {
        object_->SetWorldMatrix(world_matrix());
    }
}

void CModel::PlaceFrames() {
    if (object_) {
        object_->PlaceFrames(world_matrix());
    }
}

void CModel::Update(double seconds, void* context) {
    // A follower steps by the gap between its own time and the shared clock. If the clock is set
    // back from 10 to 4, the step is 0 and its time becomes 4.
    const double step = follows_clock ? std::max(0.0, clock_seconds - time_) : seconds;
    time_ = follows_clock ? clock_seconds : time_ + seconds * speed;
    // This copy keeps the object alive for the whole update, even if a hook makes the model load
    // another.
    const std::shared_ptr<D3DObject> object = object_;
    if (!object) {
        return;
    }
    object->AdvanceAnimation(step);
    object->PlaceFrames(world_matrix());
    object->ForEachMesh([&](D3DFrame& frame, D3DMesh& container) {
        object->QueueSkinning(container);
        bool placed = false;
        for (ModelMaterial& record : container.records) {
            if (record.update_hook && record.mask != 0 && !record.vertices.empty()) {
                // The world transform is set just before the container's first hook runs, and not
                // at all for a container without one to call.
                if (!std::exchange(placed, true)) {
                    container.SetWorldTransform(frame);
                }
                record.update_hook({*this, frame, container, record}, context, step * speed);
            }
        }
        return true;
    });
}

bool CModel::Visit(const visitor_t& visitor) {
    using enum model_visit_t;
    const auto visit_container = [&visitor](D3DFrame& frame, D3DMesh& container) {
        const model_visit_t answer = visitor(frame, &container, nullptr);
        // "descend" goes on to the records and "stop" ends the whole visit; another answer skips
        // this container's records but lets the walk continue. For a record only "stop" matters.
        return answer != descend ? answer != stop : std::ranges::all_of(container.records, [&](ModelMaterial& record) {
            return visitor(frame, &container, &record) != stop;
        });
    };
    const auto visit_frame = [&](D3DFrame& frame) {
        const model_visit_t answer = visitor(frame, nullptr, nullptr);
        return answer != descend ? answer != stop : std::ranges::all_of(frame.containers, [&](const auto& container) {
            return visit_container(frame, *container);
        });
    };
    // An answer that skips a frame's containers does not skip its child frames. A model that is
    // not loaded counts as visited to the end.
    return !is_loaded() || D3DFrame_Walk(*object_->root(), visit_frame);
}

void CModel::UpdateLayerTable() {
    // While a hold exists the rebuild is put off. With two holds, releasing the first leaves the
    // count at 1 and returns here; releasing the second rebuilds.
    if (layer_table_holds > 0) {
        return;
    }
    layer_table = no_layers;
    for (const std::shared_ptr<CModel>& model : List()) {
        if (model->is_loaded()) {
            layer_maxima_t& own = model->object_->model_bounds->layer_maxima;
            // Computed afresh, so changed layers and orders of records are picked up, and stored
            // in the object's bounds as well. Maxima of (-1, 3) and (2, 1) combine to (2, 3).
            own = find_layer_maxima(*model->object_);
            std::ranges::transform(layer_table, own, layer_table.begin(), std::ranges::max);
        }
    }
}

layer_table_hold_t::layer_table_hold_t() {
    ++layer_table_holds;
}

layer_table_hold_t::~layer_table_hold_t() {
    --layer_table_holds;
    CModel::UpdateLayerTable();
}

int CModel_GetLayerMax(int layer) {
    return is_layer(layer) ? layer_table[layer] : -1;
}

void CModel_UpdateAll(double seconds, void* context) {
    // The clock moves first, so that models which follow it step up to the new time in this same
    // call.
    clock_seconds += seconds;
    // Locals are destroyed in reverse order: the skinning batch ends first, then the hold is
    // released and the table is rebuilt once for all models.
    const layer_table_hold_t table_follows_at_the_end;
    const skinning_batch_t batch;
    for (const std::shared_ptr<CModel>& model : CModel::List()) {
        if (model->animated) {
            model->Update(seconds, context);
        }
    }
}

double model_clock() {
    return clock_seconds;
}

void set_model_clock(double seconds) {
    clock_seconds = seconds;
}
