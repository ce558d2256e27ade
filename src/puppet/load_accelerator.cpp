/*
 * Loads the models of bodies, giving each body a CFieldMap of its own. load_body_model goes
 * through the loader of the living storage, which makes sure that a hidden original of the file is
 * held before it loads the body's copy. When no storage lives, or a load is already under way in
 * it, the model is loaded directly.
 */
#include "puppet/load_accelerator.h"

#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "platform/os/path.h"

#include <utility>

namespace velmora::puppet {
namespace {

/// A copy of its own, so that its colours and animation change apart from other bodies of the file.
std::shared_ptr<CFieldMap> load_unique(std::u16string_view path) {
    std::shared_ptr<CFieldMap> map = CFieldMap::Create();
    if (!map->Load(path, CXFileExtend::for_model(path), {}, true) || !map->model()->object()) {
        return nullptr;
    }
    return map;
}

} // namespace

model_loader_t::~model_loader_t() = default;

std::shared_ptr<CFieldMap> model_loader_t::load(std::u16string_view path) {
    const std::u16string key = os::fold_name(path);
    auto kept = kept_.find(key);
    if (kept == kept_.end()) {
        std::shared_ptr<CFieldMap> original = CFieldMap::Create();
        if (!original->Load(path, CXFileExtend::for_model(path)) || !original->model()->object()) {
            // A failed file leaves no entry, so the next call for it tries again.
            return nullptr;
        }
        // The kept copy is only there to be copied.
        original->model()->drawn = false;
        original->model()->animated = false;
        kept = kept_.emplace(key, std::move(original)).first;
    }
    return load_unique(path);
}

std::weak_ptr<load_accelerator_storage_t>& load_accelerator() {
    // Being weak, this does not prolong the storage, which ends, with its kept models, when the
    // last shared pointer to it goes.
    static std::weak_ptr<load_accelerator_storage_t> storage;
    return storage;
}

std::shared_ptr<load_accelerator_storage_t> keep_load_accelerator() {
    std::shared_ptr<load_accelerator_storage_t> storage = load_accelerator().lock();
    if (!storage) {
        storage = std::make_shared<load_accelerator_storage_t>();
        load_accelerator() = storage;
    }
    return storage;
}

std::shared_ptr<CFieldMap> load_body_model(std::u16string_view path) {
    const std::shared_ptr<load_accelerator_storage_t> storage = load_accelerator().lock();
    // A body loaded in the middle of another load takes the direct way, so kept_ is not entered
    // again between its find and its emplace.
    if (!storage || storage->busy) {
        return load_unique(path);
    }
    if (!storage->loader) {
        storage->loader = std::make_unique<model_loader_t>();
    }
    // Clears the flag on every way out, exceptions included. The storage pointer is declared
    // earlier, so it outlives this.
    struct busy_t {
        bool& busy;
        explicit busy_t(bool& busy) : busy(busy) { busy = true; }
        ~busy_t() { busy = false; }
    } const busy(storage->busy);
    return storage->loader->load(path);
}

} // namespace velmora::puppet
