/*
 * Runs a small scene of a field, a character and a camera for a process that passes its updates
 * and draws on to it. LoadScene puts the objects into the shared object list, which owns them; the
 * scene itself keeps only weak pointers, so it locks them before use. Update moves the other
 * objects first and then places the camera from the character's new position, while Draw leaves
 * the objects and effects to the field. The process also draws what lies below it before the
 * scene.
 */
#include "effect_test/effect_test_scene.h"

#include "device/d3d/app.h"
#include "effect/effect.h"
#include "effect_test/camera_object.h"
#include "effect_test/field_object.h"
#include "field/directives/field_extend.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "process/cursor/cursor.h"
#include "settings/screen.h"

#include <algorithm>

namespace brannet {

namespace {

constexpr double settle_step = 1.0 / 30;
constexpr int settle_steps = 30;
// Caps one update, fast-forward included: at 1/30 second a fourfold step would be 0.133, and is
// cut to 0.083.
constexpr double longest_step = 1.0 / 12;
constexpr float follow_height = 2.6666667f;

} // namespace

CEffTest::~CEffTest() {
    // The list is static and outlives the scene, so its objects stay alive unless they are dropped
    // here.
    object_list().clear();
    CEffect::ClearAll();
}

bool CEffTest::on_top() const {
    return IsTopProcess(CEffTestProc::process_name);
}

bool CEffTest::LoadScene(std::u16string_view field_name, std::u16string_view character_name) {
    auto field = std::make_shared<CEffFieldObj>();
    const std::u16string path = CreateFileName(FILE_KIND::mesh, field_name);
    // Fills the shared settings before the camera is created from them below.
    field->LoadEnvironment(path);
    if (field->Load(path)) {
        object_list().push_back(field);
    }
    // The fixed ids are what FindObjectById searches for: the camera follows -10, the character's
    // id.
    field->id = -1;
    field_ = field;

    // Collision is optional. For a field "town" the name is "townwayB"; without that mesh the
    // character starts at the origin and the scene still counts as loaded.
    auto collision = Collision_Load(CreateFileName(FILE_KIND::mesh, std::u16string(field_name) + u"wayB"));
    collision_ = collision.object;
    if (collision_) {
        body_ = SCollisionBody{.radius = 0.1f, .height = 4.0f};
        collision_->Place(body_, {});
    }

    // An existing sprite file of that name wins; otherwise the name is tried as a model.
    const bool sprite = ResolveFilePath(CreateFileName(FILE_KIND::sprite, character_name));
    std::shared_ptr<CObject> character = CreateObject(sprite ? sprite_kind : model_kind, character_name);
    character_ = character;
    if (character) {
        character->id = -10;
        character->info().dir_mode = sprite ? 4 : 0;
        character->info().body_radius = sprite ? 2.0f : 1.0f;
        character->info().body_height = 8.0f;
        character->SetPosition(collision_ ? body_.position : math::vec3_t{});
        character->SetScale({1, 1, 1});
        character->SetDirection8(4);
        character->PlayMotion(sprite ? "STAND_%d" : "STAND", true, 0);
    }

    std::shared_ptr<CCameraObj> camera = CreateCameraObject(scene_field_settings());
    camera->id = -20;
    camera->SetFollowId(-10);
    camera_ = camera;

    // Turned off so that held keys neither steer nor speed up the settling, and the motion lock
    // does not run down. Thirty steps of 1/30 let one second pass before the scene is first shown.
    interactive_ = false;
    for (int i = 0; i < settle_steps; ++i) {
        Update(settle_step);
    }
    interactive_ = true;

    // The local pointer is needed here: a field that failed to load is not in the list, so it
    // lives only until this method returns.
    const bool loaded = character && !field->maps().empty();
    if (!loaded) {
        DebugPrint("error: is not 3d-data. %p %p", static_cast<const void*>(character.get()),
                   static_cast<const void*>(field->maps().empty() ? nullptr : field.get()));
    }
    return loaded;
}

bool CEffTest::AddFieldObject(std::u16string_view name, math::vec3_t position, math::vec3_t scale,
                              math::vec3_t rotation) {
    const std::shared_ptr<CFieldObj> field = field_.lock();
    if (!field) {
        return false;
    }
    // Scales first, then turns, then moves, so the position is not affected by the scale or the
    // rotation. The rotation vector holds pitch in x, yaw in y and roll in z.
    const math::matrix_t transform =
        math::matrix_t::scaling(scale) *
        math::matrix_t::rotation(math::quat_t::rotation_yaw_pitch_roll(rotation.y, rotation.x, rotation.z)) *
        math::matrix_t::translation(position);
    // The field owns the new map, so an expired pointer means that it did not load.
    return !field->AddMap(CreateFileName(FILE_KIND::mesh, name), transform).expired();
}

void CEffTest::Update(double seconds) {
    // Taken before controls and objects run, as they may hand the top place to another process;
    // the end of the update compares against it.
    const bool was_on_top = on_top();
    const std::shared_ptr<CObject> character = character_.lock();
    double step = seconds;
    if (interactive_ && fast_forward_held()) {
        step = 4 * seconds;
    }
    step = std::min(step, longest_step);

    if (was_on_top && interactive_) {
        HandleControls(step);
    }
    // A copy, as an update may add or drop objects.
    const std::vector<std::shared_ptr<CObject>> objects = object_list();
    // The camera is left out because it is reset from the settings below, once the character has
    // moved.
    for (const auto& object : objects) {
        if (object->kind() != camera_kind) {
            object->Update(step);
        }
    }

    SFieldExtend& settings = scene_field_settings();
    const std::shared_ptr<CCameraObj> camera = camera_.lock();
    const std::shared_ptr<CObject> followed = camera ? FindObjectById(camera->GetFollowId()) : character;
    // Without a character the camera keeps its own target.
    if (followed && followed == character) {
        settings.camera.position = character->GetPosition() + math::vec3_t{0, follow_height, 0};
        if (camera) {
            camera->ResetFromField();
        }
    }
    // Counts down by the scaled step, so fast-forward shortens the lock as well.
    if (interactive_ && motion_lock_ > 0) {
        motion_lock_ = std::max(0.0, motion_lock_ - step);
    }
    if (was_on_top && !on_top()) {
        press_point_ = {-1, -1};
        wait_release_ = true;
    }
}

void CEffTest::Draw() {
    D3D_SetRenderTarget(nullptr);
    D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1.0f, 0);
    if (const std::shared_ptr<CFieldObj> field = field_.lock()) {
        field->Draw(settings::screen().view, nullptr);
    }
}

CEffTestProc::CEffTestProc() : CProcess(std::string(process_name)), game_(std::make_shared<CEffTest>()) {
    RaiseProcess(FindProcess(process_name).get());
}

void CEffTestProc::draw_backdrop() {
    std::shared_ptr<CProcess> backdrop;
    std::shared_ptr<CProcess> script;
    std::shared_ptr<CProcess> further;
    // Picks at most two processes. With Script, A, B in the list, A becomes the backdrop and B the
    // further one, and Script is not drawn; with A, Script, both are. Script met before any other
    // is used only when no backdrop turns up.
    for (const std::shared_ptr<CProcess>& process : AllProcesses()) {
        if (!process || !process->visible() || process.get() == this || process->IsNamed("SystemMenu")) {
            continue;
        }
        if (backdrop) {
            further = process;
            break;
        }
        if (!process->IsNamed("Script")) {
            backdrop = process;
        } else if (!script) {
            script = process;
        }
    }
    // This one must not be drawn again from inside the others.
    set_visible(false);
    // The further process goes first so that the backdrop is drawn over it.
    if (further) {
        further->draw();
    }
    if (backdrop) {
        backdrop->draw();
    } else if (script) {
        script->draw();
    }
    set_visible(true);
}

bool CEffTestProc::message(std::uint32_t message, std::uintptr_t /*wparam*/, std::intptr_t /*lparam*/) {
    constexpr std::uint32_t mouse_move = 0x200;
    if (game_ && message == mouse_move && IsTopProcess(process_name) && cursor_shape() == cursor_shape_none) {
        SetCursorShape(cursor_shape_pointer);
    }
    return false;
}

bool CEffTestProc::update(double seconds) {
    if (game_) {
        game_->Update(seconds);
    }
    return true;
}

void CEffTestProc::draw() {
    if (IsTopProcess(process_name)) {
        // The scene clears the whole back buffer, so the others' pictures never show; but they keep what they draw
        // into textures, and mark what they have drawn, as ever.
        gfx::device_t& device = D3D_Device();
        const bool covered = device.back_buffer_covered();
        // Without a scene nothing clears the buffer afterwards, so the flag then keeps its earlier
        // value.
        device.set_back_buffer_covered(covered || game_ != nullptr);
        draw_backdrop();
        // Put back before the scene draws, as its own picture is the one that must show.
        device.set_back_buffer_covered(covered);
    }
    if (game_) {
        game_->Draw();
    }
}

} // namespace brannet
