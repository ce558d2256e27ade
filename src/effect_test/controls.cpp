#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "effect/sound.h"
#include "effect_test/effect_test_scene.h"
#include "effect_test/field_object.h"
#include "field/directives/field_extend.h"
#include "foundation/system/log.h"
#include "platform/window/key_codes.h"
#include "script/variables.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace brannet {

namespace {

using namespace window;

constexpr float walk_speed = 24;
constexpr float elevation_speed = 0.4363323f;
constexpr float azimuth_speed = 1.5707964f;
constexpr float zoom_speed = 100;
constexpr int axis_step = 1000;

/// Chosen with Shift and a digit; 0 none. They outlive the scene.
int test_motion = 0;
bool test_loop = false;

constexpr std::array<const char*, 9> model_motions{"",     "ATTACK01", "ATTACK02", "ATTACK03", "ATTACK04",
                                                   "CAST", "DAMAGE",   "DEATH",    "THROW"};

bool held(const DIApplication& input, std::uint8_t key) {
    return input.keys().down(key);
}

/// Arrow keys and the keypad, in thousandths; y grows towards the viewer.
std::optional<math::point_t> read_move_axes(const DIApplication& input) {
    struct key_axes_t {
        std::uint8_t key;
        int x;
        int y;
    };
    static constexpr std::array<key_axes_t, 13> keys{{
        {VK_DOWN, 0, 1},
        {VK_UP, 0, -1},
        {VK_RIGHT, 1, 0},
        {VK_LEFT, -1, 0},
        {VK_NUMPAD8, 0, -1},
        {VK_NUMPAD9, 1, -1},
        {VK_NUMPAD6, 1, 0},
        {VK_NUMPAD3, 1, 1},
        {VK_NUMPAD2, 0, 1},
        {VK_NUMPAD1, -1, 1},
        {VK_NUMPAD4, -1, 0},
        {VK_NUMPAD7, -1, -1},
        {VK_NUMPAD5, 0, 1},
    }};
    math::point_t axes{0, 0};
    for (const key_axes_t& entry : keys) {
        if (held(input, entry.key)) {
            axes.x += entry.x * axis_step;
            axes.y += entry.y * axis_step;
        }
    }
    if (axes.x == 0 && axes.y == 0) {
        return std::nullopt;
    }
    return axes;
}

/// The ground direction of the axes as the camera sees them.
std::optional<math::vec3_t> axes_to_world(math::point_t axes, float elevation) {
    if (axes.x == 0 && axes.y == 0) {
        return std::nullopt;
    }
    const math::vec3_t v = normalize(
        math::vec3_t{static_cast<float>(axes.x), 0, -std::trunc(std::tan(elevation) * static_cast<float>(axes.y))});
    const math::matrix_t& view = D3D_App().kept.view;
    const float a = std::atan2(view.m[2][0], view.m[0][0]);
    math::vec3_t turned = math::transform_normal(v, math::matrix_t::rotation_y(-a));
    turned.y = 0;
    return turned;
}

/// Shift with the arrows turns and tilts the camera, with Page Up and Down it zooms. True when it changed.
bool key_camera_control(const DIApplication& input, double step, bool rotate, bool zoom) {
    field_camera_t& camera = scene_field_settings().camera;
    const field_camera_t before = camera;
    const auto s = static_cast<float>(step);
    if (rotate) {
        camera.elevation += (held(input, VK_UP) - held(input, VK_DOWN)) * elevation_speed * s;
        camera.azimuth += (held(input, VK_LEFT) - held(input, VK_RIGHT)) * azimuth_speed * s;
    }
    if (zoom) {
        camera.distance += (held(input, VK_NEXT) - held(input, VK_PRIOR)) * zoom_speed * s;
    }
    return !(camera == before);
}

bool input_idle(const DIApplication& input) {
    static constexpr std::array<std::uint8_t, 14> keys{VK_UP,     VK_DOWN, VK_LEFT,  VK_RIGHT, VK_RETURN,
                                                       VK_ESCAPE, VK_BACK, VK_SPACE, VK_TAB,   VK_NEXT,
                                                       VK_PRIOR,  VK_HOME, VK_END,   0xC3};
    for (const std::uint8_t key : keys) {
        if (held(input, key)) {
            return false;
        }
    }
    for (std::uint8_t key = VK_NUMPAD1; key <= VK_NUMPAD9; ++key) {
        if (held(input, key)) {
            return false;
        }
    }
    for (std::size_t button = 0; button < 8; ++button) {
        if (input.mouse_buttons().down(button)) {
            return false;
        }
    }
    return input.mouse_motion().wheel == 0;
}

} // namespace

bool fast_forward_held() {
    const DIApplication* input = DIApplication::get();
    return input && (held(*input, VK_LCONTROL) || held(*input, VK_RCONTROL));
}

void CEffTest::HandleControls(double step) {
    const DIApplication* devices = DIApplication::get();
    const std::shared_ptr<CObject> character = character_.lock();
    // A scene whose character did not load has nothing to steer.
    if (!devices || !character) {
        return;
    }
    const DIApplication& input = *devices;
    if (wait_release_) {
        if (!input_idle(input)) {
            return;
        }
        wait_release_ = false;
    }
    const bool shift = held(input, VK_LSHIFT) || held(input, VK_RSHIFT);
    const bool ctrl = held(input, VK_LCONTROL) || held(input, VK_RCONTROL);

    if (input.keys().pressed(VK_ESCAPE)) {
        if (!input.mouse_buttons().down(0)) {
            if (const std::shared_ptr<CProcess> script = FindProcess("Script")) {
                RaiseProcess(script.get());
            }
            set_named_int("Result", 1);
            PlaySoundEffect(std::string_view("se001"), 100, 0);
        }
        character->PlayMotion("STAND", true, 0);
        return;
    }

    math::vec3_t dest;
    math::vec3_t face;
    if (!shift) {
        if (const auto axes = read_move_axes(input)) {
            if (const auto direction = axes_to_world(*axes, scene_field_settings().camera.elevation)) {
                dest = face = *direction;
            }
        }
    }
    if (!ctrl && key_camera_control(input, step, shift, shift)) {
        dest = {};
    }
    if (shift) {
        bool chosen = false;
        for (int digit = 1; digit <= 9; ++digit) {
            if (input.keys().pressed(static_cast<std::uint8_t>('0' + digit))) {
                test_motion = digit;
                chosen = true;
            }
        }
        if (input.keys().pressed('0')) {
            test_motion = 10;
            chosen = true;
        }
        if (chosen) {
            test_loop = held(input, 'Z');
        }
    }
    const bool moving = dest.x != 0 || dest.z != 0;
    if (moving && test_loop) {
        test_motion = 0;
    }
    if (motion_lock_ != 0) {
        return;
    }
    if (moving) {
        const math::vec3_t v = dest * (walk_speed * static_cast<float>(step));
        if (collision_ && !held(input, 'C')) {
            if (body_stale_) {
                collision_->Place(body_, character->GetPosition());
                body_stale_ = false;
            }
            MoveBy(collision_.get(), body_, v);
            character->SetPosition(body_.position);
        } else {
            character->SetPosition(character->GetPosition() + v);
            body_stale_ = collision_ != nullptr;
        }
    }
    if (face.x != 0 || face.z != 0) {
        character->SetYaw(std::atan2(face.x, face.z));
    }
    const bool testing = test_motion != 0;
    if (testing && static_cast<std::size_t>(test_motion) >= model_motions.size()) {
        test_motion = 0;
        return;
    }
    const std::string name = testing ? model_motions[static_cast<std::size_t>(test_motion)] : moving ? "MOVE" : "STAND";
    if (character->HasMotion(name)) {
        if (testing) {
            character->StopMotion();
        }
        const bool loop = !testing || test_loop;
        character->PlayMotion(name, loop, 0);
        if (testing && !test_loop) {
            motion_lock_ = character->GetMotionLength(name);
            DebugPrint("Animation : %s : %f", name, motion_lock_);
        }
    }
    test_motion = 0;
}

} // namespace brannet
