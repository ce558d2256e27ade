/*
 * Keeps every D3DObject in a registry that finds it by name without owning it, and covers its
 * loading, copying, placing and teardown. Setters merely mark what is out of date; Update() then
 * goes from animation to world matrix to frames, each step able to trigger the next. The
 * controller writes straight into the transforms of the frame tree, so the two are replaced
 * together. Loading, drawing and destroying first finish the queued skinning, which works on the
 * same meshes.
 */
#include "device/model/object.h"

#include "device/d3d/errors.h"
#include "device/model/object_file.h"
#include "device/model/skinning.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"
#include "platform/xfile/controller.h"
#include "platform/xfile/error.h"

#include <map>

namespace {

// Bare pointers, which the constructor enters and the destructor removes. An object has at most
// one entry in by_name, and none while its key is empty.
struct registry_t {
    std::vector<D3DObject*> live;
    std::multimap<std::u16string, D3DObject*> by_name;
};

/// Never destroyed, so that an object may outlive main().
registry_t& registry() {
    static auto& instance = *new registry_t;
    return instance;
}

// To be run once the tree lies in its final place, as both callers do after moving the root to the
// heap.
bool link_bones(D3DFrame& root) {
    return D3DFrame_ForEachMesh(root, [&root](D3DFrame&, D3DMesh& container) { return container.LinkBones(root); });
}

} // namespace

HRESULT D3DObject::Create(std::u16string_view path, std::shared_ptr<D3DObject>& out) {
    auto object = std::make_shared<D3DObject>();
    const HRESULT result = object->Load(path);
    out = SUCCEEDED(result) ? std::move(object) : nullptr;
    return result;
}

D3DObject::D3DObject() {
    registry().live.push_back(this);
}

D3DObject::~D3DObject() {
    SetName({});
    std::erase(registry().live, this);
}

// The object itself stays registered and keeps its path, so it can be loaded again. The controller
// goes before the frames whose transforms it is bound to.
void D3DObject::Destroy() {
    D3DMesh_RunSkinning();
    SetName({});
    model_bounds.reset();
    controller_.reset();
    playback_ = {};
    event_records.clear();
    root_.reset();
}

HRESULT D3DObject::Load(std::u16string_view path) {
    D3DMesh_RunSkinning();
    path_ = path;
    HRESULT result = E_FAIL;
    try {
        result = load_file();
    } catch (const xfile::error_t& error) {
        DebugPrintW(u"%s: %S", ShownPath(path_), error.what());
        result = error.result();
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    // An object that was named beforehand, or by an earlier load, keeps that name.
    if (SUCCEEDED(result) && name_.empty()) {
        SetName(os::file_name(path_));
    }
    return log_file_error(path_, result);
}

HRESULT D3DObject::load_file() {
    const std::optional<os::bytes_t> bytes = LoadFile(path_);
    if (!bytes || bytes->empty()) {
        return E_FAIL;
    }
    object_file_t file = read_object_file(*bytes, path_);
    auto root = std::make_unique<D3DFrame>(std::move(file.root));
    // Up to here the work is on locals, so an unreadable file or a missing bone leaves the present
    // content untouched.
    if (!link_bones(*root)) {
        throw xfile::error_t(E_FAIL, "a bone has no frame");
    }

    controller_.reset();
    root_ = std::move(root);
    base_matrix_ = file.base_matrix;
    event_records = std::move(file.events);
    // Models that hold this object count as not loaded from here on, until the bounds are set
    // again.
    model_bounds.reset();
    playback_ = {};
    frames_dirty_ = true;
    if (!file.animation_sets.empty()) {
        controller_ = std::make_shared<xfile::controller_t>(std::move(file.animation_sets));
        bind_controller();
        AssignEvent();
    }
    return S_OK;
}

void D3DObject::bind_controller() {
    // Hands out addresses inside root_, so a new frame tree needs a new binding. A name without a
    // frame gets null.
    controller_->bind([this](std::string_view name) {
        D3DFrame* frame = D3DFrame_Find(*root_, name);
        return frame ? &frame->transform : nullptr;
    });
}

std::shared_ptr<D3DObject> D3DObject::Duplicate() const {
    auto copy = std::make_shared<D3DObject>();
    copy->SetName(name_);
    copy->path_ = path_;
    if (root_) {
        copy->root_ = std::make_unique<D3DFrame>(D3DFrame_Clone(*root_));
        if (!link_bones(*copy->root_)) {
            log_operation_error("D3DObject::Duplicate", E_FAIL);
            return nullptr;
        }
    }
    if (controller_) {
        copy->controller_ = std::make_shared<xfile::controller_t>(*controller_);
        // Binds the copied controller to the copy's own frames, so that it does not drive those of
        // the original.
        copy->bind_controller();
        for (int track = 0; track < xfile::controller_t::track_count; ++track) {
            copy->controller_->unkey(track);
            copy->controller_->track(track).enabled = false;
        }
    }
    copy->playback_ = playback_;
    // The index and elapsed time are carried over, but no events fire until an animation is set.
    // model_bounds is not copied and stays empty.
    copy->playback_.active = false;
    copy->animation_changed_ = animation_changed_;
    copy->event_records = event_records;
    copy->event_hook = event_hook;
    copy->play_once = play_once;

    copy->position_ = position_;
    copy->scale_ = scale_;
    copy->rotation_ = rotation_;
    copy->base_matrix_ = base_matrix_;
    copy->world_matrix_ = world_matrix_;
    copy->world_dirty_ = world_dirty_;
    copy->frames_dirty_ = frames_dirty_;
    return copy;
}

void D3DObject::SetName(std::u16string_view name) {
    // Folded before name_ is assigned, because `name` may be a view into name_ itself.
    std::u16string key = os::fold_name(name);
    name_ = name;
    // A change of case alone, as from "Box.x" to "BOX.X", updates the spelling but keeps the
    // object's place among its namesakes.
    if (key == name_key_) {
        return;
    }
    std::erase_if(registry().by_name, [this](const auto& entry) { return entry.second == this; });
    name_key_ = std::move(key);
    if (!name_key_.empty()) {
        registry().by_name.emplace(name_key_, this);
    }
}

std::vector<std::shared_ptr<D3DObject>> D3DObject::FindByName(std::u16string_view name) {
    std::vector<std::shared_ptr<D3DObject>> found;
    for (auto [entry, last] = registry().by_name.equal_range(os::fold_name(name)); entry != last; ++entry) {
        // Passes over an object that no shared_ptr holds, such as one under destruction.
        if (auto object = entry->second->weak_from_this().lock()) {
            found.push_back(std::move(object));
        }
    }
    return found;
}

std::shared_ptr<D3DObject> D3DObject::FindFirstByName(std::u16string_view name) {
    const std::vector<std::shared_ptr<D3DObject>> found = FindByName(name);
    return found.empty() ? nullptr : found.front();
}

bool D3DObject::ForEachMesh(const D3DMeshVisitor& visit) const {
    // Without frames the walk counts as completed, not as stopped.
    return !root_ || D3DFrame_ForEachMesh(*root_, visit);
}

void D3DObject::SetPosition(math::vec3_t position) {
    position_ = position;
    world_dirty_ = true;
}

void D3DObject::SetScale(math::vec3_t scale) {
    scale_ = scale;
    world_dirty_ = true;
}

void D3DObject::SetRotation(math::vec3_t rotation) {
    rotation_ = rotation;
    world_dirty_ = true;
}

void D3DObject::SetWorldMatrix(const math::matrix_t& world) {
    world_matrix_ = world;
    // Drops a position, scale or rotation still waiting to be applied; one set later replaces this
    // matrix at the next Update().
    world_dirty_ = false;
    frames_dirty_ = true;
}

void D3DObject::PlaceFrames(const math::matrix_t& world) {
    world_matrix_ = world;
    if (root_) {
        D3DFrame_UpdateMatrices(*root_, world_matrix_);
    }
    // world_dirty_ is left alone, so a position set earlier still takes effect at the next
    // Update().
    frames_dirty_ = false;
}

void D3DObject::Update(double seconds) {
    // The event hook may let go of the last outside holder, and this keeps the object alive until
    // the end of the call.
    const auto alive = weak_from_this().lock();
    // A step of 0 still poses an animation that was just set, but otherwise leaves the controller
    // alone.
    if (controller_ && (seconds > 0 || animation_changed_)) {
        // Cleared first: an animation that the event hook sets still has to be posed.
        animation_changed_ = false;
        AdvanceAnimation(seconds);
    }
    if (world_dirty_) {
        // The base matrix comes first in the product, so the placement acts on the already
        // corrected model. SetWorldMatrix() marks the frames, which the next step then updates.
        SetWorldMatrix(base_matrix_ * placement_matrix(scale_, rotation_, position_));
    }
    if (frames_dirty_) {
        PlaceFrames(world_matrix_);
    }
}

HRESULT D3DObject::Render() {
    D3DMesh_RunSkinning();
    return root_ ? log_operation_error("D3DObject::Render", D3DMesh::Draw(*root_)) : S_OK;
}

void D3DObject::QueueSkinning(D3DMesh& container) {
    // The shared pointer lets the request hold the object. shared_from_this() throws if no
    // shared_ptr owns it.
    request_skinning(container, shared_from_this());
}

void D3DObject_Shutdown() {
    // The workers end first, so that none is still skinning a mesh that is about to be destroyed.
    stop_skinning_workers();
    // Held meanwhile, because what one object gives up may be the last holder of another.
    std::vector<std::shared_ptr<D3DObject>> objects;
    for (D3DObject* object : registry().live) {
        if (auto held = object->weak_from_this().lock()) {
            objects.push_back(std::move(held));
        }
    }
    // Works on the collected list, because an object that dies during this removes itself from the
    // registry's. Whoever still holds an object is left with an empty one.
    for (const auto& object : objects) {
        object->Destroy();
    }
}
