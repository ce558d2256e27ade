/*
 * Holds what the scene's objects have in common, the animated model object, and the shared list
 * that owns the objects. CreateObject makes an object by kind, loads it and adds it to the list,
 * where the finders look it up by id or pointer. A model object keeps its wanted motion apart from
 * the one playing; its Update joins the two, builds the matrix and advances the model. The last
 * functions turn angles and colors into the forms the objects use.
 */
#include "effect_test/scene_object.h"

#include "effect_test/sprite_object.h"

#include "device/d3d/texture.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "settings/options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace brannet {

namespace {

constexpr float degrees_per_radian = 57.295776f;

bool is_relative(std::u16string_view path) {
    return !(path.starts_with(u"\\") || path.starts_with(u"/") || (path.size() > 1 && path[1] == u':'));
}

/// Pictures load smaller by the reduction setting, while it lives.
texture_load_scope_t reduced_pictures(settings::option_t option) {
    const int shift = std::clamp(settings::get(option), 0, 8);
    texture_load_settings_t load = texture_load_settings();
    load.divisor = std::max(1, 1 << shift);
    // The reduction lasts as long as the returned object, so callers must keep it in a named
    // variable while they load.
    return texture_load_scope_t(load);
}

} // namespace

SObjectInfo InitObjectInfo(std::int32_t kind) {
    SObjectInfo info;
    info.kind = kind;
    return info;
}

// Loads nothing and succeeds; kinds with data of their own override it.
bool CObject::Load(std::u16string_view /*path*/) {
    DebugPrint("%s Loading.", typeid(*this).name());
    return true;
}

math::vec3_t CObject::GetBodySize() const {
    // Lift is added after scaling: radius 1, height 8, factor 2 and lift 0.5 give 2 and 16.5.
    return {info_.scale_factor * info_.body_radius, info_.scale_factor * info_.body_height + info_.lift, 0};
}

void CObject::SetDirection8(int n) {
    constexpr float pi = std::numbers::pi_v<float>;
    static constexpr std::array<float, 8> yaws{0, pi / 4, pi / 2, 3 * pi / 4, pi, 5 * pi / 4, 3 * pi / 2, 7 * pi / 4};
    // Wraps any number into 0 to 7, negative ones too: -1 becomes 7 and 12 becomes 4.
    SetYaw(yaws[static_cast<std::size_t>(((n % 8) + 8) % 8)]);
}

int CObject::GetDirection8() const {
    return DirectionIndex8(GetYaw());
}

void CObject::SetParam(std::size_t index, std::int32_t value) {
    // Grows the list as needed; skipped entries read as 0.
    if (index >= params_.size()) {
        params_.resize(index + 1, 0);
    }
    params_[index] = value;
}

CModelObj::~CModelObj() {
    CModelObj::Release();
}

void CModelObj::Release() {
    map_.reset();
}

bool CModelObj::Load(std::u16string_view path) {
    Release();
    std::shared_ptr<CFieldMap> map = CFieldMap::Create();
    const auto scope = reduced_pictures(settings::option_t::FieldReduce);
    const std::u16string full = is_relative(path) ? CreateFileName(FILE_KIND::mesh, path) : std::u16string(path);
    // All three are checked here because the other methods use the model and its object without
    // asking: a set map_ means that both exist.
    if (!map->Load(full, CXFileExtend::for_model(full), {}, true) || !map->model() || !map->model()->object()) {
        return false;
    }
    map_ = std::move(map);
    // The object advances its model itself, on its own clock.
    map_->model()->animated = false;
    return true;
}

void CModelObj::PlayMotion(std::string_view name, bool loop, double start) {
    motion_ = name;
    if (map_) {
        map_->model()->object()->play_once = !loop;
    }
    // The negative time carries the start position. With 0.5, a changed motion is advanced by 0.5
    // inside Update, while the regular advance at its end is held at 0. If the same motion is
    // already playing, the start has no effect.
    Update(-start);
}

double CModelObj::GetMotionLength(std::string_view name) const {
    if (!map_) {
        return 0;
    }
    const D3DObject& object = *map_->model()->object();
    // An empty name asks for the period at index -1; an unknown name gives 0.
    const int index = name.empty() ? -1 : object.FindAnimation(name);
    if (!name.empty() && index < 0) {
        return 0;
    }
    return std::max(0.0, object.GetAnimationPeriod(index));
}

bool CModelObj::HasMotion(std::string_view name) const {
    return map_ && map_->model()->object()->FindAnimation(name) >= 0;
}

void CModelObj::Update(double seconds) {
    if (!(flags & updates) || !map_) {
        return;
    }
    CModel& model = *map_->model();
    D3DObject& object = *model.object();
    if (object.has_animation() && !motion_.empty() && motion_ != animation_) {
        // The first motion starts at once; later ones pass 0.2 as the blend from the motion
        // before.
        object.SetAnimation(motion_, animation_.empty() ? 0.0 : 0.2);
        if (std::abs(seconds) > 0) {
            model.Update(std::abs(seconds));
        }
        animation_ = motion_;
    }
    object.event_hook = [](D3DObject&, std::string_view, const animation_event_t*) {};

    constexpr float pi = std::numbers::pi_v<float>;
    const math::vec3_t place = position_ + offset_ + math::vec3_t{0, info_.lift, 0};
    // Models are turned by a further half circle, so direction 4, a yaw of pi, leaves the mesh as
    // it was built.
    const math::quat_t turn = math::quat_t::rotation_yaw_pitch_roll(rotation_.y + pi, rotation_.x, rotation_.z);
    // Turned about the pivot, then moved into place.
    const math::matrix_t affine = math::matrix_t::translation(-pivot_) * math::matrix_t::rotation(turn) *
                                  math::matrix_t::translation(pivot_ + place);
    // Scaling comes first, so the pivot is measured in the scaled model's units.
    model.SetMatrix(math::matrix_t::scaling(scale_ * info_.scale_factor) * affine);
    apply_color();
    model.Update(GetSpeed() * std::max(seconds, 0.0));
}

void CModelObj::apply_color() {
    const std::uint32_t color = PackColor(color_);
    // The color is written into every vertex of the model, so this is done only when the packed
    // value changes.
    if (color == applied_color_) {
        return;
    }
    applied_color_ = color;
    map_->model()->object()->ForEachMesh([color](D3DFrame&, D3DMesh& mesh) {
        // Meshes without a vertex color need the element added before a color can be stored.
        if (!mesh.mesh().declaration.has(xfile::element_t::color)) {
            mesh.AddVertexElement(D3DDECLUSAGE_COLOR);
        }
        for (xfile::vertex_t& vertex : mesh.edit_source().vertices) {
            vertex.color = color;
        }
        return true;
    });
}

std::vector<std::shared_ptr<CObject>>& object_list() {
    static std::vector<std::shared_ptr<CObject>> list;
    return list;
}

std::shared_ptr<CObject> CreateObject(std::int32_t kind, std::u16string_view path) {
    std::shared_ptr<CObject> object;
    if (kind == sprite_kind) {
        object = std::make_shared<CSpriteObj>();
    } else if (kind == model_kind) {
        object = std::make_shared<CModelObj>();
    }
    // Only loaded objects enter the list; an unknown kind or a failed load gives null. The caller
    // sets the id afterwards.
    if (!object || !object->Load(path)) {
        return nullptr;
    }
    if (const auto* model = dynamic_cast<CModelObj*>(object.get())) {
        model->map()->model()->follows_clock = false;
    }
    object_list().push_back(object);
    return object;
}

std::shared_ptr<CObject> FindObjectById(std::int32_t id) {
    for (const auto& object : object_list()) {
        // With equal ids the earliest entry in the list is found.
        if (object->id == id) {
            return object;
        }
    }
    return nullptr;
}

std::shared_ptr<CObject> FindObjectEntry(const CObject* object) {
    for (const auto& entry : object_list()) {
        // Compares addresses only, so the pointer may belong to an object that is already gone.
        if (entry.get() == object) {
            return entry;
        }
    }
    return nullptr;
}

int DirectionIndex8(float angle) {
    float d = angle * degrees_per_radian;
    if (d < 0) {
        // Lifts negative angles above zero: -45 degrees becomes 315, and -450 becomes 270.
        d += (1 - std::trunc(d / 360)) * 360;
    }
    d = std::fmod(d, 360.0f);
    // Half a sector is added so that each direction is centered on its angle: 350 degrees gives
    // 372.5 / 45, which is 8, and wraps to 0.
    return static_cast<int>(std::trunc((d + 22.5f) / 45)) % 8;
}

float WrapAngle(float x, float period) {
    if (x < 0) {
        x += (1 - std::trunc(x / period)) * period;
    }
    // The result lies from 0 up to but not including a positive period: with 360, -30 gives 330
    // and -360 gives 0.
    return std::fmod(x, period);
}

std::uint32_t PackColor(math::vec4_t color) {
    const auto byte = [](float c) -> std::uint32_t {
        return c >= 1 ? 255 : c <= 0 ? 0 : static_cast<std::uint32_t>(std::trunc(c * 255 + 0.5f));
    };
    // Alpha goes into the top byte, then x, y and z: {1, 0.5, 0, 1} becomes 0xffff8000, as 0.5
    // rounds to 128.
    return byte(color.w) << 24 | byte(color.x) << 16 | byte(color.y) << 8 | byte(color.z);
}

} // namespace brannet
