/*
 * Turns keyboard, mouse and pad input into walking, facing, motions and camera changes for the
 * test scene's character. HandleControls runs one step: it waits out old input, deals with the end
 * press, works out a walking and a facing direction, lets camera control cancel the walk, then
 * moves the character and plays a motion. The mouse and key camera functions both edit the one
 * camera in the scene's field settings. The chosen test motion is kept at file level and is picked
 * up once the character is not locked.
 */
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "device/sound/direct_sound.h"
#include "effect/sound.h"
#include "effect_test/effect_test_scene.h"
#include "effect_test/field_object.h"
#include "field/directives/field_extend.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "platform/math/projection.h"
#include "platform/os/format.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "process/cursor/cursor.h"
#include "process/typed_text.h"
#include "script/variables.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/sound_fades.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace brannet {

namespace {

using namespace window;

// World units per second; the camera speeds below are per second too, with the angles in radians.
constexpr float walk_speed = 24;
constexpr float elevation_speed = 0.4363323f;
constexpr float azimuth_speed = 1.5707964f;
constexpr float zoom_speed = 100;
constexpr int axis_step = 1000;
constexpr int stick_dead_zone = 500;
constexpr float wheel_zoom = 5;
constexpr int click_slack = 2;

/// Chosen with Shift and a digit; 0 none. They outlive the scene.
int test_motion = 0;
bool test_loop = false;

// Indexed by the chosen number. Numbers 9 and 10 have no entry here, so motion_name returns null
// for a model and nothing plays.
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
    if (const pad_t& pad = input.pad(); pad.present()) {
        axes = {pad.now().x, pad.now().y};
        // The stick is dropped only when both axes are small: (600, 100) keeps its 100.
        if (std::abs(axes.x) < stick_dead_zone && std::abs(axes.y) < stick_dead_zone) {
            axes = {0, 0};
        }
    }
    // Keys add to the stick and to each other: Up with Right gives (1000, -1000), while Left with
    // Right cancels out and counts as no movement.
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

math::vec3_t to_ground(math::vec3_t v);

/// The ground direction of the axes as the camera sees them.
std::optional<math::vec3_t> axes_to_world(math::point_t axes, float elevation) {
    if (axes.x == 0 && axes.y == 0) {
        return std::nullopt;
    }
    // The sign flips because y grows towards the viewer and z away. At elevation 0.5, Up with
    // Right gives z = trunc(0.546 * 1000) = 546, so the direction is about (0.88, 0, 0.48) before
    // the camera's heading is applied.
    const math::vec3_t v = normalize(
        math::vec3_t{static_cast<float>(axes.x), 0, -std::trunc(std::tan(elevation) * static_cast<float>(axes.y))});
    return to_ground(v);
}

/// Shift with the arrows turns and tilts the camera, with Page Up and Down it zooms. True when it changed.
bool key_camera_control(const DIApplication& input, double step, bool rotate, bool zoom) {
    field_camera_t& camera = scene_field_settings().camera;
    const field_camera_t before = camera;
    const auto s = static_cast<float>(step);
    if (rotate) {
        // Each difference of two keys is -1, 0 or 1, so opposite keys cancel. A step of 1/60
        // second tilts by about 0.0073 radians.
        camera.elevation += (held(input, VK_UP) - held(input, VK_DOWN)) * elevation_speed * s;
        camera.azimuth += (held(input, VK_LEFT) - held(input, VK_RIGHT)) * azimuth_speed * s;
    }
    if (zoom) {
        camera.distance += (held(input, VK_NEXT) - held(input, VK_PRIOR)) * zoom_speed * s;
    }
    return !(camera == before);
}

bool mouse_idle(const DIApplication& input);

/// Nothing held on any device: no mouse button or wheel, none of the walking and menu keys, the pad stick at rest.
bool input_idle(const DIApplication& input) {
    if (!mouse_idle(input)) {
        return false;
    }
    if (input.has_keyboard()) {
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
    }
    if (const pad_t& pad = input.pad(); pad.present()) {
        if (std::abs(pad.now().x) >= stick_dead_zone || std::abs(pad.now().y) >= stick_dead_zone) {
            return false;
        }
        const int count = std::min(pad.button_count(), 128);
        for (int button = 0; button < count; ++button) {
            if (pad.buttons().down(static_cast<std::size_t>(button))) {
                return false;
            }
        }
    }
    return true;
}

bool mouse_idle(const DIApplication& input) {
    // A missing mouse counts as idle, or input_idle could never be true without one.
    if (!input.has_mouse()) {
        return true;
    }
    for (std::size_t button = 0; button < 8; ++button) {
        if (input.mouse_buttons().down(button)) {
            return false;
        }
    }
    return input.mouse_motion().wheel == 0;
}

/// Both axes: a movement along one alone does not turn the character.
bool mouse_moved(const DIApplication& input) {
    return input.mouse_motion().x != 0 && input.mouse_motion().y != 0;
}

/// Turns a screen-aligned direction by the camera's heading, and lays it on the ground.
math::vec3_t to_ground(math::vec3_t v) {
    const math::matrix_t& view = D3D_App().kept.view;
    // Taken from the x and z parts of the camera's right axis, this is the heading negated, hence
    // the -a below. For a camera that looks along +x, a is -90 degrees and (0, 0, 1) turns into
    // (1, 0, 0).
    const float a = std::atan2(view.m[2][0], view.m[0][0]);
    math::vec3_t turned = math::transform_normal(normalize(v), math::matrix_t::rotation_y(-a));
    // Flattened after normalizing, so the result has unit length only for input with y 0, which is
    // what both callers pass. Walking speed depends on that.
    turned.y = 0;
    return turned;
}

/// From the point on the screen towards the pointer.
math::vec3_t cursor_direction(math::vec3_t point) {
    const math::point_t cursor = window::pointer_position();
    const math::extent_t client = D3D_Device().back_buffer().size();
    // Brings the pointer from back buffer pixels to the logical screen before it is compared with
    // the projected point. The max avoids a division by zero when the buffer has no size.
    const int sx = cursor.x * settings::logical_screen.width / std::max(client.width, 1);
    const int sy = cursor.y * settings::logical_screen.height / std::max(client.height, 1);
    const view_state_t& kept = D3D_App().kept;
    const math::vec3_t projected = math::project(point, kept.viewport, kept.view * kept.projection);
    // Screen y grows downwards, so the subtraction is reversed: a point at (400, 300) and a
    // pointer at (400, 200) give (0, 0, 100), away from the viewer.
    return to_ground({static_cast<float>(sx) - projected.x, 0, projected.y - static_cast<float>(sy)});
}

// Sprite names are patterns whose %d is still to be filled in. The number must be 0 to 10 for a
// sprite; for a model, one past the table gives null.
const char* motion_name(bool sprite, int number, bool moving) {
    static constexpr std::array<const char*, 11> sprite_motions{"",         "ATTACK0_%d", "ATTACK10_%d", "CAST0_%d",
                                                                "CAST1_%d", "DAMAGE_%d",  "DEFENSE_%d",  "JUMP0_%d",
                                                                "JUMP1_%d", "FAINT_%d",   "BASIC_%d"};
    if (number != 0) {
        if (sprite) {
            return sprite_motions[static_cast<std::size_t>(number)];
        }
        return static_cast<std::size_t>(number) < model_motions.size() ? model_motions[static_cast<std::size_t>(number)]
                                                                       : nullptr;
    }
    if (sprite) {
        return moving ? "RUN_%d" : "STAND_%d";
    }
    return moving ? "MOVE" : "STAND";
}

/// The chosen test motion, else walking or standing; a test motion that does not loop locks the character.
void play_chosen_motion(CObject& character, bool moving, double& lock) {
    const bool testing = test_motion != 0;
    const char* name = motion_name(character.kind() == sprite_kind, test_motion, moving);
    if (!name) {
        return;
    }
    const std::string motion = name;
    // The lookup and the length need a finished name, so a pattern is tried with 1: "RUN_%d"
    // becomes "RUN_1". PlayMotion still gets the pattern.
    const std::string probe = motion.ends_with("%d") ? os::format(motion, 1) : motion;
    if (!character.HasMotion(probe)) {
        return;
    }
    // Walking and standing are requested again on each unlocked step, so a stop for them would
    // come every step; only a test motion gets one.
    if (testing) {
        character.StopMotion();
    }
    character.PlayMotion(motion, !testing || test_loop, 0);
    if (testing && !test_loop) {
        lock = character.GetMotionLength(probe);
        DebugPrint("Animation : %s : %f", probe, lock);
    }
}

/// Typing the word plays one of two sounds in turn.
void listen_for_word() {
    static bool word_toggle = false;
    if (!typed_text().take("quirkbay")) {
        return;
    }
    // Flipped before use, so the first time plays se001.
    word_toggle = !word_toggle;
    const std::u16string path = CreateFileName(FILE_KIND::sound, word_toggle ? u"se001" : u"se002");
    constexpr std::int32_t full_attenuation = 10000;
    // DirectSound volumes run from -10000, silent, to 0, full, so a faded volume of 10000 becomes
    // 0 and 7000 becomes -3000.
    DirectSound::PlayWave(path, FadedSoundVolume(settings::get(settings::option_t::SoundVolume)) - full_attenuation,
                          0x80, 1.0f);
}

} // namespace

bool fast_forward_held() {
    const DIApplication* input = DIApplication::get();
    if (!input) {
        return false;
    }
    const pad_t& pad = input->pad();
    return held(*input, VK_LCONTROL) || held(*input, VK_RCONTROL) || (pad.present() && pad.now().buttons[2]);
}

// Returns whether the camera changed, which HandleControls takes as a reason not to walk in that
// step.
bool CEffTest::MouseCameraControl(double step) {
    const DIApplication* devices = DIApplication::get();
    if (!devices) {
        return false;
    }
    const DIApplication& input = *devices;
    field_camera_t& camera = scene_field_settings().camera;
    const field_camera_t before = camera;
    const math::point_t cursor = window::pointer_position();
    const math::extent_t client = D3D_Device().back_buffer().size();
    const auto& buttons = input.mouse_buttons();
    const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < client.width && cursor.y < client.height;
    // A drag must begin inside the client area but may go on outside it. Taking the start point
    // here keeps the first movement from jumping by the distance from an older drag.
    if ((buttons.pressed(0) || buttons.pressed(1) || buttons.pressed(2)) && inside) {
        drag_active_ = true;
        drag_last_ = cursor;
    }
    // Letting go of the right button ends the drag even while another button is down; it takes a
    // new press to start one.
    if (buttons.released(1) || !(buttons.down(0) || buttons.down(1) || buttons.down(2))) {
        drag_active_ = false;
    }
    if (drag_active_) {
        constexpr float radians_per_pixel = radians_per_degree;
        // A pixel counts as a degree before scaling: 40 pixels across turn the camera by 10
        // degrees, 40 pixels down tilt it by 5.
        if (buttons.down(1) && !buttons.down(0)) {
            camera.azimuth += static_cast<float>(cursor.x - drag_last_.x) * radians_per_pixel * 0.25f;
            camera.elevation += static_cast<float>(cursor.y - drag_last_.y) * radians_per_pixel * 0.125f;
            drag_last_ = cursor;
        }
        if (buttons.down(2) || (buttons.down(0) && buttons.down(1))) {
            camera.distance += static_cast<float>(cursor.y - drag_last_.y) * radians_per_pixel * 64;
            drag_last_ = cursor;
        }
    }
    const std::int32_t wheel = input.mouse_motion().wheel;
    // Only the wheel's direction counts, not how far it turned: each step with wheel movement adds
    // or takes 5 units.
    if (wheel < 0) {
        zoom_pending_ += wheel_zoom;
    } else if (wheel > 0) {
        zoom_pending_ -= wheel_zoom;
    }
    if (zoom_pending_ != 0) {
        // Spreads the zoom over time at 100 units a second. With steps of 1/60 second the limit is
        // about 1.67, so one wheel move of 5 takes about three steps. The camera counts as changed
        // in each of them.
        const float limit = zoom_speed * static_cast<float>(step);
        if (std::abs(zoom_pending_) < limit) {
            // The last remainder goes in whole, which brings the pending zoom to exactly 0 without
            // overshooting.
            camera.distance += zoom_pending_;
            zoom_pending_ = 0;
        } else {
            const float toward = zoom_pending_ > 0 ? limit : -limit;
            camera.distance += toward;
            zoom_pending_ -= toward;
        }
    }
    return !(camera == before);
}

void CEffTest::HandleControls(double step) {
    const DIApplication* devices = DIApplication::get();
    // The lock keeps the character alive for the whole step.
    const std::shared_ptr<CObject> character = character_.lock();
    // A scene whose character did not load has nothing to steer.
    if (!devices || !character) {
        return;
    }
    const DIApplication& input = *devices;
    const auto& buttons = input.mouse_buttons();
    const bool sprite = character->kind() == sprite_kind;

    int mode = cursor_shape();
    if (mode != 0 && mouse_idle(input)) {
        mode = 1;
    }
    idle_ = input_idle(input);
    // Input still held from before must not act here. The step that first finds everything idle
    // clears the flag and carries on.
    if (wait_release_) {
        if (!idle_) {
            return;
        }
        wait_release_ = false;
    }
    const bool shift = held(input, VK_LSHIFT) || held(input, VK_RSHIFT);
    const bool ctrl = held(input, VK_LCONTROL) || held(input, VK_RCONTROL);
    const pad_t& pad = input.pad();
    const bool pad_end = pad.present() && pad.now().buttons[1] && !pad.before().buttons[1];

    const math::point_t cursor = window::pointer_position();
    // Escape and the pad button set the point and pass the distance test below in the same step.
    // The right button sets it on press and is tested on release.
    if (buttons.pressed(1) || input.keys().pressed(VK_ESCAPE) || pad_end) {
        press_point_ = cursor;
    }
    if (buttons.released(1) || input.keys().pressed(VK_ESCAPE) || pad_end) {
        // Tells a click from a camera drag: pressed at (100, 100), a release at (102, 99) ends the
        // scene's turn, one at (103, 100) does not. A held left button also prevents it.
        if (!buttons.down(0) && std::abs(cursor.x - press_point_.x) <= click_slack &&
            std::abs(cursor.y - press_point_.y) <= click_slack) {
            if (const std::shared_ptr<CProcess> script = FindProcess("Script")) {
                RaiseProcess(script.get());
            }
            set_named_int("Result", 1);
            PlaySoundEffect(std::string_view("se001"), 100, 0);
        }
        // Also reached when the release ended a drag, so that step neither walks nor moves the
        // camera.
        character->PlayMotion(sprite ? "STAND_%d" : "STAND", true, 0);
        return;
    }
    if (mode != cursor_shape_none && mode != cursor_shape_hover) {
        mode = cursor_shape_pointer;
    }

    // Zero means no direction: dest is where to walk, face where to look. With Shift both stay
    // zero, because the arrows then belong to the camera.
    math::vec3_t dest;
    math::vec3_t face;
    if (!shift) {
        // Once the right button has joined the left, this stays set until the left is let go, so
        // releasing the right first after a two-button zoom does not send the character walking.
        right_held_ = buttons.down(1) || (right_held_ && buttons.down(0));
        if (buttons.down(0)) {
            if (!right_held_) {
                dest = face = cursor_direction(character->GetPosition());
            }
        } else {
            const std::optional<math::point_t> axes = read_move_axes(input);
            const std::optional<math::vec3_t> direction =
                axes ? axes_to_world(*axes, scene_field_settings().camera.elevation) : std::nullopt;
            if (direction) {
                dest = face = *direction;
                mode = cursor_shape_none;
            } else if (mode != cursor_shape_none && mouse_moved(input)) {
                face = cursor_direction(character->GetPosition());
            }
        }
    }
    if (!ctrl) {
        // Both calls are made before the test, so a change by the mouse does not skip the keys.
        const bool mouse = MouseCameraControl(step);
        const bool keys = key_camera_control(input, step, shift, shift);
        if (mouse || keys) {
            // Only the walk is dropped; face stays, so the character may still turn.
            dest = {};
        }
        if (keys) {
            mode = cursor_shape_none;
        }
    }
    if (shift) {
        bool chosen = false;
        // With several digits pressed in one step the highest wins, and 0, which stands for 10,
        // wins over them all.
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
    // A choice made while the character is locked waits in test_motion. If the character is
    // walking once the lock is gone, a looping choice is dropped, while one that plays once still
    // starts.
    if (moving && test_loop) {
        test_motion = 0;
    }
    // Compared with exactly 0: any other value blocks walking, turning and new motions. The camera
    // and the choice of a motion still work.
    if (motion_lock_ == 0) {
        if (moving) {
            // At 24 units a second, a step of 1/60 second covers 0.4 units.
            const math::vec3_t v = dest * (walk_speed * static_cast<float>(step));
            if (collision_ && !held(input, 'C')) {
                // Walking with C held, past the collision, moves the character but not body_. It
                // has to be placed anew before the next collided step, or the character would jump
                // back to where the body was left.
                if (body_stale_) {
                    collision_->Place(body_, character->GetPosition());
                    body_stale_ = false;
                }
                MoveBy(collision_.get(), body_, v);
                // The position is read back from the body, so the character ends where MoveBy left
                // it.
                character->SetPosition(body_.position);
            } else {
                character->SetPosition(character->GetPosition() + v);
                body_stale_ = collision_ != nullptr;
            }
        }
        if (face.x != 0 || face.z != 0) {
            // Yaw 0 faces +z and a quarter turn faces +x, matching atan2 with x first.
            character->SetYaw(std::atan2(face.x, face.z));
        }
        play_chosen_motion(*character, moving, motion_lock_);
        // The choice is used up by one play; left set, a motion that plays once would start again
        // as soon as its lock was gone.
        test_motion = 0;
    }
    SetCursorShape(mode);
    listen_for_word();
}
} // namespace brannet
