/*
 * Keeps a list of the live maps and loads their models. Each load sends its materials through
 * PrepareFieldMaterial and then adds the features and water found to the shared FieldState. What a
 * load has added stays there when its model or map goes, until a map is made while none lives.
 */
#include "field/map/field_map.h"

#include "field/drawing/field_resources.h"
#include "field/map/field_state.h"
#include "field/map/material_setup.h"
#include "platform/os/path.h"

#include <algorithm>
#include <vector>

namespace {

/// Oldest first. Never destroyed, so that a map may outlive main().
std::vector<CFieldMap*>& live_maps() {
    static auto& maps = *new std::vector<CFieldMap*>;
    return maps;
}

/// There is one plane for all reflections, so a second field's water meets the first half way.
void add_water(field_water_t& all, const field_water_t& added) {
    // A zero normal means no water yet. Each later field counts for half: surfaces at heights 0, 4
    // and 6 give 2, then 4.
    all = all.normal == math::vec3_t{} ? added
                                       : field_water_t{(all.top + added.top) / 2, (all.bottom + added.bottom) / 2,
                                                       (all.normal + added.normal) / 2};
}

} // namespace

std::shared_ptr<CFieldMap> CFieldMap::Create() {
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<CFieldMap>(new CFieldMap);
}

CFieldMap::CFieldMap() {
    if (live_maps().empty()) {
        field_state() = {};
        set_model_clock(0);
    }
    live_maps().push_back(this);
}

CFieldMap::~CFieldMap() {
    // The model goes before the shared resources are emptied, not after, as plain member
    // destruction would have it.
    model_.reset();
    std::erase(live_maps(), this);
    if (live_maps().empty()) {
        field_resources() = {};
    }
}

CFieldMap* CFieldMap::First() {
    return live_maps().empty() ? nullptr : live_maps().front();
}

CFieldMap* CFieldMap::FindByPath(std::u16string_view path) {
    const auto found = std::ranges::find_if(live_maps(), [path](const CFieldMap* map) {
        return map->model_ && map->model_->object() && os::same_name(map->model_->object()->path(), path);
    });
    return found != live_maps().end() ? *found : nullptr;
}

std::shared_ptr<CModel> CFieldMap::Load(std::u16string_view path, const CXFileExtend& extension,
                                        const math::matrix_t& transform, bool unique) {
    // Asked before the old model goes, so that loading the same file into this map again does not
    // add its water twice.
    const bool in_use = FindByPath(path) != nullptr;
    model_.reset();

    FieldLoadRecord load{extension};
    const auto prepare = [&load](const ModelSubset& subset) {
        PrepareFieldMaterial(subset, load);
        return S_OK;
    };
    const std::shared_ptr<CModel> model = CModel::Create();
    // The old model is already gone, so a failure leaves the map without one.
    if (FAILED(model->Load(path, {prepare, transform, unique}))) {
        return nullptr;
    }
    if (!in_use) {
        field_state().features |= load.features | field_feature::all;
        if (const auto water = load.water.result()) {
            add_water(field_state().water, *water);
        }
    }
    return model_ = model;
}

void CFieldMap::UpdateAll(CFieldMap* map, double seconds) {
    CModel_UpdateAll(seconds, map ? map : First());
}
